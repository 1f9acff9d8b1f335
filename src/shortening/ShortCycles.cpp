// The passes that shorten the handle and tunnel loops. The candidate pool
// only grows: each pass searches from the vertices that became base vertices
// in the pass before, and each group then takes the shortest candidates
// found so far that span its homology subspace.

#include "shortening/ShortCycles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "common/FatalError.h"
#include "common/ProcessTimer.h"
#include "shortening/AnnotationComputation.h"
#include "shortening/CanonicalLoops.h"
#include "shortening/EdgeAnnotationComputing.h"
#include "shortening/EdgeWeights.h"
#include "shortening/SubspaceCandidates.h"

namespace loomik {
namespace {

/// One group of initial loops with its annotations. On a mesh without added
/// vertices the group is also kept reduced, with its pivot table, for the
/// span tests. The candidates of the group's own subspace are collected
/// from the first pass in which the pool cannot fill the group.
struct LoopGroup {
  const char* kind;
  InitialGroup initial;
  std::unique_ptr<SubspaceCandidates> subspace;
};

/// The length of the annotations: 2g, or 0 when the surface has no handle.
int AnnotationLength(const std::vector<Annotation>& annotations) {
  for (const Annotation& a : annotations)
    if (!a.empty()) return int(a.size());
  return 0;
}

/// Appends to `base` the v0 end of every non-tree edge (skipping the -1 of
/// an initial loop kept as it was) that has not been a base vertex yet.
void AddNewBaseVertices(const std::vector<int>& nonTreeEdges, const Surface& mesh, std::set<int>& usedBaseVertices,
                        std::vector<int>& base) {
  for (int e : nonTreeEdges) {
    if (e < 0) continue;
    const int v = mesh.edges[std::size_t(e)].v0;
    if (usedBaseVertices.insert(v).second) base.push_back(v);
  }
}

/// The length of the longest walk of both groups, every pass of an edge
/// counted.
float LongestWalk(const std::vector<float>& edgeWeights, const std::vector<EdgePath>& a, const std::vector<EdgePath>& b) {
  float longest = 0;
  for (const std::vector<EdgePath>* group : {&a, &b})
    for (const EdgePath& walk : *group) longest = std::max(longest, BasisWeight(edgeWeights, {walk}));
  return longest;
}

/// The mean of the edge weights (0 without edges).
float MeanWeight(const std::vector<float>& weights) {
  double sum = 0;
  for (float w : weights) sum += double(w);
  return weights.empty() ? 0.0f : float(sum / double(weights.size()));
}

/// The group's loops when the pool cannot fill it: the shortest independent
/// loops of its subspace found at the base vertices searched so far, and if
/// these do not span it, at the vertices of the initial loops the pool
/// could not replace (`pooled`, the choice from the pool, marks them with
/// the non-tree edge -1). Throws FatalError (status 6) when even those do
/// not span it.
GroupLoops FillFromSubspace(LoopGroup& group, const Surface& mesh, const std::vector<float>& weights,
                            const std::vector<Annotation>& edgeAnnotations, const std::vector<int>& searched,
                            const GroupLoops& pooled) {
  if (!group.subspace)
    group.subspace = std::make_unique<SubspaceCandidates>(mesh, weights, edgeAnnotations, group.initial.classes);
  SubspaceCandidates& candidates = *group.subspace;
  candidates.Search(searched);
  if (!candidates.Spanning()) {
    std::vector<int> onLoops;
    for (std::size_t i = 0; i < pooled.loops.size(); ++i) {
      if (pooled.nonTreeEdges[i] >= 0) continue;
      for (int e : pooled.loops[i]) {
        onLoops.push_back(mesh.edges[std::size_t(e)].v0);
        onLoops.push_back(mesh.edges[std::size_t(e)].v1);
      }
    }
    candidates.SearchUntilSpanning(onLoops);
  }
  if (!candidates.Spanning())
    throw FatalError({"ERROR: no single cycles found to complete the " + std::string(group.kind) + " loops"},
                     kExitInternal);
  return candidates.Shortest();
}

}  // namespace

ShortenedLoops ShortenHandleAndTunnelLoops(const Surface& mesh, const ShorteningInput& input,
                                           const ShorteningOptions& options, std::ostream& console) {
  const HoleClosing holes = options.extraVertices.empty() ? HoleClosing::kNone : HoleClosing::kClosed;
  EdgeAnnotations annotations;
  annotations.perEdge = ComputeAnnotation(mesh, console);
  annotations.bitCount = AnnotationLength(annotations.perEdge);
  if (annotations.bitCount == 0) throw FatalError({"TRIVIAL LOOPS"}, kExitInternal);

  // The searches keep their own arcs, so only the weights are needed here.
  const std::vector<float> edgeWeights = holes == HoleClosing::kClosed
                                           ? MeshEdgeWeights(mesh, options.extraVertices, options.scaleRatio)
                                           : MeshEdgeWeights(mesh, options.scaleRatio);

  CycleData cycles = LoadCycleData(input, mesh);
  InitialGroups initial =
      CheckedInitialGroups(annotations, std::move(cycles.tunnelWalks), std::move(cycles.handleWalks), holes);
  LoopGroup tunnels{"tunnel", std::move(initial.first), nullptr};
  LoopGroup handles{"handle", std::move(initial.second), nullptr};

  std::set<int> usedBaseVertices(cycles.baseVertices.begin(), cycles.baseVertices.end());
  CandidateLoopSearch candidateSearch(mesh, edgeWeights, annotations.bitCount / 2, options.threads);
  candidateSearch.SetBaseVertices(cycles.baseVertices);

  console << "Time for shortening handle and tunnel loops : " << std::endl;
  float previousHandleLength = BasisWeight(edgeWeights, handles.initial.walks);
  float previousTunnelLength = BasisWeight(edgeWeights, tunnels.initial.walks);

  ProcessTimer timer(console);
  CandidatePool pool;
  std::vector<EdgeLoop> shortHandleLoops, shortTunnelLoops;
  std::vector<int> handleNonTreeEdges, tunnelNonTreeEdges;
  std::vector<int> searched;  // every base vertex searched so far
  // One "." per group: its loops come from the pool or, when the pool runs
  // short, from the candidates of its own subspace; never an initial loop,
  // which may fall apart into several cycles once its stem goes.
  bool allFromPool = true;
  auto fillIfShort = [&](const GroupChoice& choice, LoopGroup& group, std::vector<EdgeLoop>& shortLoops,
                         std::vector<int>& nonTreeEdges) {
    if (choice.fromPool) return;
    allFromPool = false;
    GroupLoops filled = FillFromSubspace(group, mesh, edgeWeights, annotations.perEdge, searched,
                                         {shortLoops, nonTreeEdges});
    shortLoops = std::move(filled.loops);
    nonTreeEdges = std::move(filled.nonTreeEdges);
  };

  // A group filled from the candidates up to some length takes the same
  // loops as from all of them, and a group not filled so lacks a loop
  // longer. So the first pass searches only up to a guess, from 16 mean
  // edge lengths, raised each time a group is not filled, up to the
  // longest initial walk; then without bound. Its stopped searches are
  // kept and resumed, so each bound costs only the part of the searches
  // beyond the one before, and the loops found again. While no candidate
  // turns up the bound doubles; then it grows by a quarter, so that it ends
  // little above the longest loop taken (by a twentieth from the start
  // where the searches are kept in place).
  const float longestWalk = LongestWalk(edgeWeights, handles.initial.walks, tunnels.initial.walks);
  candidateSearch.SetLengthBound(std::min(longestWalk, 16 * MeanWeight(edgeWeights)));
  candidateSearch.KeepStoppedSearches(true);
  // A choice that stops at an unsettled tie settles it and is made again; a
  // tie that cannot change a group's choice stays as it is.
  auto choose = [&](const LoopGroup& group, std::vector<EdgeLoop>& shortLoops, std::vector<int>& nonTreeEdges) {
    for (;;) {
      // Under a finite bound a group the pool does not fill makes the pass
      // search again with a larger one: its own loops would be of no use.
      const bool bounded = candidateSearch.LengthBound() < std::numeric_limits<float>::infinity();
      GroupChoice choice = ShortestLoopsOfGroup(group.initial, pool, annotations.bitCount, !bounded);
      if (choice.unsettledTie < 0) {
        shortLoops = std::move(choice.loops);
        nonTreeEdges = std::move(choice.nonTreeEdges);
        return choice;
      }
      candidateSearch.SettleTie(pool, choice.unsettledTie, annotations);
    }
  };
  for (int iterNumber = 2001;;) {
    candidateSearch.AddCandidateLoops(pool, annotations);
    const GroupChoice h = choose(handles, shortHandleLoops, handleNonTreeEdges);
    const GroupChoice t = choose(tunnels, shortTunnelLoops, tunnelNonTreeEdges);
    const float bound = candidateSearch.LengthBound();
    if (!(h.fromPool && t.fromPool) && bound < std::numeric_limits<float>::infinity()) {
      // Searches kept in place make a step cost only its growth: then the
      // bound grows by a twentieth, to end close to the longest loop taken.
      const float growth = candidateSearch.KeepsSearchesInPlace() ? 1.05f : pool.size() == 0 ? 2.0f : 1.25f;
      candidateSearch.SetLengthBound(bound < longestWalk ? std::min(growth * bound, longestWalk)
                                                         : std::numeric_limits<float>::infinity());
      pool = CandidatePool();
      continue;
    }
    // The pass stands: its base vertices count as searched once, whatever
    // the retries with a larger bound.
    searched.insert(searched.end(), candidateSearch.BaseVertices().begin(), candidateSearch.BaseVertices().end());
    candidateSearch.KeepStoppedSearches(false);
    fillIfShort(h, handles, shortHandleLoops, handleNonTreeEdges);
    fillIfShort(t, tunnels, shortTunnelLoops, tunnelNonTreeEdges);
    console << ".." << std::flush;

    std::vector<int> newBase;
    AddNewBaseVertices(handleNonTreeEdges, mesh, usedBaseVertices, newBase);
    AddNewBaseVertices(tunnelNonTreeEdges, mesh, usedBaseVertices, newBase);
    const float handleLength = BasisWeight(edgeWeights, shortHandleLoops);
    const float tunnelLength = BasisWeight(edgeWeights, shortTunnelLoops);
    candidateSearch.SetBaseVertices(newBase);
    // The pool only grows, so a group filled from it never takes a
    // candidate longer than its longest one now: later searches can leave
    // out what is longer than both groups' longest. A group still holding
    // one of its own loops could take any candidate.
    candidateSearch.SetLengthBound(h.fromPool && t.fromPool ? std::max(h.longestLength, t.longestLength)
                                                            : std::numeric_limits<float>::infinity());

    if (newBase.empty() || --iterNumber == 0) break;
    if (std::fabs(handleLength - previousHandleLength) <= 1e-6 && std::fabs(tunnelLength - previousTunnelLength) <= 1e-6)
      break;
    previousHandleLength = handleLength;
    previousTunnelLength = tunnelLength;
  }
  console << '\n';
  timer.Stop();

  // The stems go only now: the choice of the loops and the lengths that
  // stopped the passes are those of the loops as found.
  ShortenedLoops result;
  for (const EdgeLoop& loop : shortHandleLoops) result.handleLoops.push_back(RemoveLoopStem(loop, mesh));
  for (const EdgeLoop& loop : shortTunnelLoops) result.tunnelLoops.push_back(RemoveLoopStem(loop, mesh));
  result.allFromPool = allFromPool;
  return result;
}

}  // namespace loomik
