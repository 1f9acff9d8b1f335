/*
 * Walks the pairs of loops that may be linked and hands each to a visitor as two polygons with a
 * matrix row and column. Sizes are checked first, because the classes index by loop and arc;
 * constructing HorizontalLoopPairs then finds the level crossings before any pair is visited.
 * Vertical pairs are filtered by their critical pairings, horizontal ones by height and by whether
 * the loop passes through the level cycle. Indices below g stand for vertical loops, those from g
 * on for level cycles.
 */
#include "linking/LinkedPolygonPairs.h"

#include <vector>

#include "common/FatalError.h"
#include "linking/LinkingPairFilters.h"
#include "linking/NonOverlappedLevelCycleAndArc.h"
#include "linking/NonOverlappingCycles.h"
#include "linking/PointOnLevelSet.h"
#include "reeb/LevelSetGeometry.h"

namespace loomik {
namespace {

/// p rotated so that the height direction becomes the z axis.
Vector3 Upright(const Vector3& dir, const Vector3& p) {
  Vector3 out;
  RotateDirectionToZAxis(dir[0], dir[1], dir[2], p[0], p[1], p[2], out);
  return out;
}

}  // namespace

void CheckLoopsMatchGraph(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths) {
  const std::size_t g = basis.verticalLoops.size(), arcs = basis.simplifiedArcs.size();
  const bool ok = basis.criticalPairing.size() == g && paths.levelSets.size() == g &&
                  paths.levelSetPointTypes.size() == g &&
                  paths.levelSetArcs.size() == g && paths.arcPaths.size() == arcs &&
                  paths.arcPathPointTypes.size() == arcs && paths.offsetArcPaths.size() == arcs &&
                  paths.offsetArcPathPointTypes.size() == arcs && paths.separatedArcPaths.size() == arcs &&
                  paths.separatedOffsetArcPaths.size() == arcs &&
                  paths.edgeArcPoints.size() == graph.surface->edges.size();
  if (!ok) throw FatalError({"loops on the mesh do not match the Reeb graph"}, kExitInternal);
}

VerticalLoopPairs::VerticalLoopPairs(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths)
    : graph_(graph), basis_(basis), paths_(paths), cycles_(*graph.surface, basis.simplifiedArcs, paths) {}

bool VerticalLoopPairs::Linkable(int j, int k) const {
  return PairingsOverlap(graph_, basis_.criticalPairing[j], basis_.criticalPairing[k]);
}

VerticalLoopPieces VerticalLoopPairs::Pieces(int j, int k) const {
  return cycles_.Pieces(basis_.verticalLoops[j], basis_.verticalLoops[k]);
}

PiecedPolygon VerticalLoopPairs::FirstPolygon(int j) const {
  return cycles_.LoopOnMeshPieces(basis_.verticalLoops[j]);
}

PiecedPolygon VerticalLoopPairs::SecondPolygon(int j, int k) const {
  return cycles_.BasisLoopPieces(basis_.verticalLoops[k], basis_.verticalLoops[j]);
}

// An empty loop takes the place of the first loop, so the result depends on k alone and can serve
// for every j.
PiecedPolygon VerticalLoopPairs::SecondWithoutDetours(int k) const {
  const ReebLoop& basisLoop = basis_.verticalLoops[k];
  return cycles_.BasisLoopPieces(basisLoop, ReebLoop{});
}

std::vector<Vector3> VerticalLoopPairs::Detour(int j, int q, int k, int t) const {
  return cycles_.Detour(basis_.verticalLoops[k], t, basis_.verticalLoops[j], q);
}

// Gives one entry per position in the loop, in loop order, so an index here is also a position in
// loop.arcs. An arc 5 that runs up gives (5, -1), one that runs down (5, 1).
std::vector<std::pair<int, int>> VerticalLoopPairs::SignedPaths(int j) const {
  const ReebLoop& loop = basis_.verticalLoops[j];
  std::vector<std::pair<int, int>> out;
  out.reserve(loop.arcs.size());
  for (int t = 0; t < ArcCount(loop); ++t)
    out.emplace_back(loop.arcs[t], RunsUp(loop, basis_.simplifiedArcs, t) ? -1 : 1);
  return out;
}

HorizontalLoopPairs::HorizontalLoopPairs(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                                         std::ostream& console)
    : graph_(graph),
      basis_(basis),
      paths_(paths),
      verticalPaths_(WithChordPaths(paths.offsetArcPaths)),
      levelCycleAndArc_(*graph.surface, graph.heightDirection, basis.simplifiedArcs, paths.offsetArcPaths,
                        int(paths.offsetArcPaths.size())) {
  const int g = int(basis.verticalLoops.size());
  crossings_.reserve(g);
  for (int i = 0; i < g; ++i) {
    const int levelArcIdx = paths.levelSetArcs[i];
    // The crossing depends on the level cycle and its arc but on no vertical loop, so it is found
    // once here and reused by ForEach for every p.
    crossings_.push_back(levelCycleAndArc_.Cross(paths.levelSets[i], paths.levelSetPointTypes[i], levelArcIdx,
                                                 paths.offsetArcPathPointTypes[levelArcIdx], console));
    // Cross is not told which cycle it works on; the index into paths.levelSets is recorded
    // afterwards.
    crossings_.back().levelCyclePath = i;
  }
}

// Visits (p, g+i) and then (g+i, p) for p up to i. With g = 3, i = 1 and p = 0 these are (0, 4)
// and (4, 0). As i and p increase, each row meets its columns in increasing order, which
// LinkNumbersInFrame relies on when it appends.
void HorizontalLoopPairs::ForEach(const std::function<void(const LinkedPolygonPair&)>& visit) const {
  const ReebGraph& graph = graph_;
  const LoopBasis& basis = basis_;
  const ArcPathsOnMesh& paths = paths_;
  const std::vector<ReebLoop>& loops = basis.verticalLoops;
  const std::vector<SimplifiedArc>& arcs = basis.simplifiedArcs;
  const Vector3& dir = graph.heightDirection;
  const int g = int(loops.size());

  for (int i = 0; i < g; ++i) {
    const int levelArcIdx = paths.levelSetArcs[i];
    const Polygon& levelCycle = paths.levelSets[i];
    const LevelArcCrossing& crossing = crossings_[i];
    // Belongs to loop i, not to the loop p being paired, so it stays the same throughout the inner
    // loop.
    const bool ownVerticalType = loops[i].pathType != 0;
    const double levelSetValue = levelCycle.points.front() * dir;

    // The level cycle seen along the height direction, for the
    // point-in-polygon tests; made on first use.
    Polygon projPlyg;
    for (int p = 0; p <= i; ++p) {
      const std::pair<int, int>& pairing = basis.criticalPairing[p];
      // The second node of the pairing is the lower end. Both ends count as inside: for heights 2
      // to 5, levels 2 and 5 are kept and 6 is skipped.
      if (graph.Height(pairing.second) > levelSetValue || levelSetValue > graph.Height(pairing.first)) continue;
      const ReebLoop& loop = loops[p];
      std::vector<bool> arcHeightRangeIntersectingLevelset(loop.arcs.size(), false);
      bool hasLevelArc = false;
      int arcInsideLevelSet = 0;
      for (std::size_t t = 0; t < loop.arcs.size(); ++t) {
        const int a = loop.arcs[t];
        // The arc that the level cycle was crossed with needs no height or point-in-polygon test;
        // its presence alone keeps the pair.
        if (a == levelArcIdx) {
          hasLevelArc = true;
          arcHeightRangeIntersectingLevelset[t] = true;
          continue;
        }
        if (graph.Height(arcs[a].lowerNode) > levelSetValue ||
            levelSetValue > graph.Height(arcs[a].upperNode))
          continue;
        arcHeightRangeIntersectingLevelset[t] = true;
        const Vector3 pointOnLevelSet = FindPointOnLevelSetIntersectingArc(graph, paths.arcPathPointTypes[a],
                                                                           paths.arcPaths[a], levelSetValue);
        if (projPlyg.points.empty())
          for (const Vector3& q : levelCycle.points) projPlyg.points.push_back(Upright(dir, q));
        // Once upright, a point has its height in z, so coordinates 0 and 1 suffice to compare it
        // with the level cycle.
        if (InsidePolygon(projPlyg, Upright(dir, pointOnLevelSet), 0, 1)) ++arcInsideLevelSet;
      }
      // The count only decides whether to skip: one arc inside or two both lead to a full linking
      // count. A skipped pair leaves no entry, which reads as zero.
      if (!hasLevelArc && arcInsideLevelSet == 0) continue;

      const LevelCycleAndLoopPolygons levelPushed =
          levelCycleAndArc_.Polygons(crossing, loop, arcHeightRangeIntersectingLevelset, true, ownVerticalType);
      // The level cycle comes first although the row is the vertical loop's; LinkNumbersInFrame
      // recognises this by the column being at least g. The pair refers to the sources held in
      // levelPushed, so the visitor must finish with them before returning.
      visit({p, g + i, {levelPushed.levelCycle, &levelPushed.levelCycleSources, &paths.levelSets},
             {levelPushed.verticalCycle, &levelPushed.verticalCycleSources, &verticalPaths_}});
      const LevelCycleAndLoopPolygons loopPushed =
          levelCycleAndArc_.Polygons(crossing, loop, arcHeightRangeIntersectingLevelset, false, ownVerticalType);
      visit({g + i, p, {loopPushed.verticalCycle, &loopPushed.verticalCycleSources, &verticalPaths_},
             {loopPushed.levelCycle, &loopPushed.levelCycleSources, &paths.levelSets}});
    }
  }
}

void ForEachLinkedPolygonPair(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                              const std::function<void(const LinkedPolygonPair&)>& visit, std::ostream& console) {
  CheckLoopsMatchGraph(graph, basis, paths);
  // Built before the first visit, so that a level crossing that throws does so before the visitor
  // has received anything.
  const HorizontalLoopPairs horizontal(graph, basis, paths, console);
  const VerticalLoopPairs vertical(graph, basis, paths);
  const int g = int(basis.verticalLoops.size());
  // Runs over ordered pairs, j equal to k included. (j, k) and (k, j) are different pairs of
  // polygons, since the first follows the separated offset paths and the second the separated
  // paths.
  for (int j = 0; j < g; ++j)
    for (int k = 0; k < g; ++k) {
      if (!vertical.Linkable(j, k)) continue;
      const VerticalLoopPieces pieces = vertical.Pieces(j, k);
      visit({j, k, {pieces.loopOnMesh, paths.separatedOffsetArcPaths}, {pieces.basisLoop, paths.separatedArcPaths}});
    }
  horizontal.ForEach(visit);
}

}  // namespace loomik
