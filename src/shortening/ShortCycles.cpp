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
#include "shortening/MeshGraph.h"
#include "shortening/SubspaceCandidates.h"

namespace loomik {
namespace {

/// One group of initial loops with its annotations. On a mesh without added
/// vertices the group is also kept reduced, with its pivot table, for the
/// span tests. The candidates of the group's own subspace are collected
/// from the first pass in which the pool cannot fill the group.
struct LoopGroup {
  const char* kind;
  std::vector<EdgePath> loops;
  std::vector<Annotation_Type> annotations;
  std::vector<Annotation_Type> reduced;
  std::vector<int> lowestOnePos;
  std::unique_ptr<SubspaceCandidates> subspace;
};

/// The length of the annotations: 2g, or 0 when the surface has no handle.
int AnnotationLength(const std::vector<Annotation_Type>& annotations) {
  for (const Annotation_Type& a : annotations)
    if (!a.empty()) return int(a.size());
  return 0;
}

/// Appends to `base` the v0 end of every non-tree edge (skipping the -1 of
/// an initial loop kept as it was) that has not been a base vertex yet.
void AddNewBaseVertices(const std::vector<int>& nonTreeEdges, const Surface& mesh, std::set<int>& base_pt_set,
                        std::vector<int>& base) {
  for (int e : nonTreeEdges) {
    if (e < 0) continue;
    const int v = mesh.edges[std::size_t(e)].v0;
    if (base_pt_set.insert(v).second) base.push_back(v);
  }
}

/// The length of the longest walk of both groups, every pass of an edge
/// counted.
float LongestWalk(const std::vector<float>& sqEdgeLen, const std::vector<EdgePath>& a, const std::vector<EdgePath>& b) {
  float longest = 0;
  for (const std::vector<EdgePath>* group : {&a, &b})
    for (const EdgePath& walk : *group) longest = std::max(longest, BasisWeight(sqEdgeLen, {walk}));
  return longest;
}

/// The mean of the edge weights (0 without edges).
float MeanWeight(const std::vector<float>& weights) {
  double sum = 0;
  for (float w : weights) sum += double(w);
  return weights.empty() ? 0.0f : float(sum / double(weights.size()));
}

/// Picks the shortest candidates spanning the group's subspace into
/// shortLoops and their non-tree edges. With `reduced`, the span tests use
/// the group's reduced form.
GroupChoice ShortestOfGroup(const edge_annotation_computing& proxy, const LoopGroup& group, bool reduced,
                            const CandidatePool& pool, std::vector<EdgeLoop>& shortLoops,
                            std::vector<int>& nonTreeEdges) {
  if (reduced)
    return proxy.ComputeShortestCanonicalLoops(group.loops, group.annotations, group.reduced, group.lowestOnePos, pool,
                                               shortLoops, nonTreeEdges);
  return proxy.ComputeShortestCanonicalLoops(group.loops, group.annotations, pool, shortLoops, nonTreeEdges);
}

/// The group's loops when the pool cannot fill it: the shortest independent
/// loops of its subspace found at the base vertices searched so far, and if
/// these do not span it, at the vertices of the initial loops the pool
/// could not replace (`pooled`, the choice from the pool, marks them with
/// the non-tree edge -1). Throws FatalError (status 6) when even those do
/// not span it.
GroupLoops FillFromSubspace(LoopGroup& group, const Surface& mesh, const std::vector<float>& weights,
                            const std::vector<Annotation_Type>& edgeAnnotations, const std::vector<int>& searched,
                            const GroupLoops& pooled) {
  if (!group.subspace)
    group.subspace = std::make_unique<SubspaceCandidates>(mesh, weights, edgeAnnotations, group.annotations);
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

/// Both entry points: the closing vertices, when given, make the edges at
/// them expensive and select the checks of a mesh whose holes were closed.
/// True when the pool filled every group in every pass.
bool ShortenLoops(const Surface& locMesh, const ShorteningInput& input, std::vector<EdgeLoop>& out_v_basis_loops,
                  std::vector<EdgeLoop>& out_h_basis_loops, const std::set<int>* extraVertices, float fScaleRatio,
                  std::ostream& console, int threads) {
  edge_annotation_computing edge_anno_proxy;
  edge_anno_proxy.SetMeshPtr(&locMesh);
  ComputeAnnotation(locMesh, edge_anno_proxy.edge_annotations, console);
  edge_anno_proxy.vec_size = AnnotationLength(edge_anno_proxy.edge_annotations);
  if (edge_anno_proxy.vec_size == 0) throw FatalError({"TRIVIAL LOOPS"}, kExitInternal);

  // The searches keep their own arcs, so only the weights are needed here.
  const std::vector<float> sqEdgeLen =
      extraVertices ? MeshEdgeWeights(locMesh, *extraVertices, fScaleRatio) : MeshEdgeWeights(locMesh, fScaleRatio);

  CycleData cycles = LoadCycleData(input, locMesh);
  LoopGroup handles{"handle", std::move(cycles.basis_h_loops), {}, {}, {}, nullptr};
  LoopGroup tunnels{"tunnel", std::move(cycles.basis_v_loops), {}, {}, {}, nullptr};
  if (extraVertices)
    edge_anno_proxy.CheckTwoGroupVectorOrthogonality(tunnels.loops, tunnels.annotations, handles.loops,
                                                     handles.annotations);
  else
    edge_anno_proxy.CheckTwoGroupVectorOrthogonality(tunnels.loops, tunnels.annotations, tunnels.reduced,
                                                     tunnels.lowestOnePos, handles.loops, handles.annotations,
                                                     handles.reduced, handles.lowestOnePos);

  std::set<int> base_pt_set(cycles.base_pt_vec.begin(), cycles.base_pt_vec.end());
  canonical_loops_computing cano_loop_proxy;
  cano_loop_proxy.SetEdgeWeights(sqEdgeLen);
  cano_loop_proxy.SetBasePointArray(cycles.base_pt_vec);
  cano_loop_proxy.SetMeshPtr(&locMesh);
  cano_loop_proxy.SetMeshGenus(edge_anno_proxy.vec_size / 2);
  cano_loop_proxy.SetThreadCount(threads);

  console << "Time for shortening handle and tunnel loops : " << std::endl;
  float pre_basis_h_len = BasisWeight(sqEdgeLen, handles.loops);
  float pre_basis_v_len = BasisWeight(sqEdgeLen, tunnels.loops);

  ProcessTimer timer(console);
  CandidatePool cano_loops;
  std::vector<EdgeLoop> tmp_short_h_basis_loop, tmp_short_v_basis_loop;
  std::vector<int> h_non_tree_edges, v_non_tree_edges;
  const bool reduced = extraVertices == nullptr;
  std::vector<int> searched;  // every base vertex searched so far
  // One "." per group: its loops come from the pool or, when the pool runs
  // short, from the candidates of its own subspace; never an initial loop,
  // which may fall apart into several cycles once its stem goes.
  bool allFromPool = true;
  auto fillIfShort = [&](const GroupChoice& choice, LoopGroup& group, std::vector<EdgeLoop>& shortLoops,
                         std::vector<int>& nonTreeEdges) {
    if (choice.fromPool) return;
    allFromPool = false;
    GroupLoops filled = FillFromSubspace(group, locMesh, sqEdgeLen, edge_anno_proxy.edge_annotations, searched,
                                         {shortLoops, nonTreeEdges});
    shortLoops = std::move(filled.loops);
    nonTreeEdges = std::move(filled.nonTreeEdges);
  };

  // A group filled from the candidates up to some length takes the same
  // loops as from all of them. So the first pass searches only up to a
  // guess, from 16 mean edge lengths, doubled each time a group is not
  // filled, up to the longest initial walk; then without bound.
  const float longestWalk = LongestWalk(sqEdgeLen, handles.loops, tunnels.loops);
  cano_loop_proxy.SetLengthBound(std::min(longestWalk, 16 * MeanWeight(sqEdgeLen)));
  // A choice that stops at an unsettled tie settles it and is made again; a
  // tie that cannot change a group's choice stays as it is.
  auto choose = [&](const LoopGroup& group, std::vector<EdgeLoop>& shortLoops, std::vector<int>& nonTreeEdges) {
    for (;;) {
      shortLoops.clear();
      const GroupChoice choice =
          ShortestOfGroup(edge_anno_proxy, group, reduced, cano_loops, shortLoops, nonTreeEdges);
      if (choice.unsettledTie < 0) return choice;
      cano_loop_proxy.SettleTie(cano_loops, choice.unsettledTie, edge_anno_proxy);
    }
  };
  for (int iterNumber = 2001;;) {
    cano_loop_proxy.compute_canonical_loops_fibo(cano_loops, edge_anno_proxy);
    const GroupChoice h = choose(handles, tmp_short_h_basis_loop, h_non_tree_edges);
    const GroupChoice t = choose(tunnels, tmp_short_v_basis_loop, v_non_tree_edges);
    const float bound = cano_loop_proxy.LengthBound();
    if (!(h.fromPool && t.fromPool) && bound < std::numeric_limits<float>::infinity()) {
      cano_loops = CandidatePool();
      cano_loop_proxy.SetLengthBound(bound < longestWalk ? std::min(2 * bound, longestWalk)
                                                         : std::numeric_limits<float>::infinity());
      continue;
    }
    // The pass stands: its base vertices count as searched once, whatever
    // the retries with a larger bound.
    searched.insert(searched.end(), cano_loop_proxy.base_pt_index.begin(), cano_loop_proxy.base_pt_index.end());
    fillIfShort(h, handles, tmp_short_h_basis_loop, h_non_tree_edges);
    fillIfShort(t, tunnels, tmp_short_v_basis_loop, v_non_tree_edges);
    console << ".." << std::flush;

    std::vector<int> newBase;
    AddNewBaseVertices(h_non_tree_edges, locMesh, base_pt_set, newBase);
    AddNewBaseVertices(v_non_tree_edges, locMesh, base_pt_set, newBase);
    const float cur_basis_h_len = BasisWeight(sqEdgeLen, tmp_short_h_basis_loop);
    const float cur_basis_v_len = BasisWeight(sqEdgeLen, tmp_short_v_basis_loop);
    cano_loop_proxy.SetBasePointArray(newBase);
    // The pool only grows, so a group filled from it never takes a
    // candidate longer than its longest one now: later searches can leave
    // out what is longer than both groups' longest. A group still holding
    // one of its own loops could take any candidate.
    cano_loop_proxy.SetLengthBound(h.fromPool && t.fromPool ? std::max(h.longestLength, t.longestLength)
                                                            : std::numeric_limits<float>::infinity());

    if (newBase.empty() || --iterNumber == 0) break;
    if (std::fabs(cur_basis_h_len - pre_basis_h_len) <= 1e-6 && std::fabs(cur_basis_v_len - pre_basis_v_len) <= 1e-6)
      break;
    pre_basis_h_len = cur_basis_h_len;
    pre_basis_v_len = cur_basis_v_len;
  }
  console << '\n';
  timer.stop();

  // The stems go only now: the choice of the loops and the lengths that
  // stopped the passes are those of the loops as found.
  out_h_basis_loops.clear();
  for (const EdgeLoop& loop : tmp_short_h_basis_loop) out_h_basis_loops.push_back(RemoveLoopStem(loop, locMesh));
  out_v_basis_loops.clear();
  for (const EdgeLoop& loop : tmp_short_v_basis_loop) out_v_basis_loops.push_back(RemoveLoopStem(loop, locMesh));
  return allFromPool;
}

}  // namespace

bool CycleLocalOptimization(const Surface& locMesh, const ShorteningInput& input,
                            std::vector<EdgeLoop>& out_v_basis_loops, std::vector<EdgeLoop>& out_h_basis_loops,
                            float fScaleRatio, std::ostream& console, int threads) {
  return ShortenLoops(locMesh, input, out_v_basis_loops, out_h_basis_loops, nullptr, fScaleRatio, console, threads);
}

bool CycleLocalOptimization_bdry(const Surface& locMesh, const ShorteningInput& input,
                                 std::vector<EdgeLoop>& out_v_basis_loops, std::vector<EdgeLoop>& out_h_basis_loops,
                                 std::set<int> extraVertices, float fScaleRatio, std::ostream& console, int threads) {
  return ShortenLoops(locMesh, input, out_v_basis_loops, out_h_basis_loops, &extraVertices, fScaleRatio, console,
                      threads);
}

}  // namespace loomik
