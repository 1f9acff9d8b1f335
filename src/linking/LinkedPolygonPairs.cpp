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

/// Checks that the loops on the mesh were made for this graph: one level
/// cycle per vertical loop and one path per simplified arc.
void CheckSizes(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths) {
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

/// p rotated so that the height direction becomes the z axis.
Vector3 Upright(const Vector3& dir, const Vector3& p) {
  Vector3 out;
  RotateDirectionToZAxis(dir[0], dir[1], dir[2], p[0], p[1], p[2], out);
  return out;
}

void VerticalPairs(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                   const std::function<void(const LinkedPolygonPair&)>& visit) {
  const std::vector<ReebLoop>& loops = basis.verticalLoops;
  const int g = int(loops.size());
  NonOverlappingCycles cycles(*graph.surface, basis.simplifiedArcs, paths);
  const std::vector<HeightRange> arcHeightInSepPath =
      ArcHeightRanges(paths.separatedArcPaths, paths.separatedArcPaths, graph.heightDirection);
  const std::vector<HeightRange> arcHeightInOffsetSepPath =
      ArcHeightRanges(paths.separatedOffsetArcPaths, paths.separatedArcPaths, graph.heightDirection);

  for (int j = 0; j < g; ++j) {
    const ReebLoop& loopOnMesh = loops[j];
    const HeightRange actualMinMax = LoopHeightRange(loopOnMesh, arcHeightInOffsetSepPath);
    for (int k = 0; k < g; ++k) {
      if (!PairingsOverlap(graph, basis.criticalPairing[j], basis.criticalPairing[k])) continue;
      const ReebLoop& basisLoop = loops[k];
      std::vector<bool> loopOnMeshArcStraight(loopOnMesh.arcs.size(), false);
      std::vector<bool> basisLoopArcStraight(basisLoop.arcs.size(), false);
      if (k != j) {
        const HeightRange curMinMax = Truncated(LoopHeightRange(basisLoop, arcHeightInSepPath));
        basisLoopArcStraight = StraightFlags(basisLoop, arcHeightInSepPath, actualMinMax);
        loopOnMeshArcStraight = StraightFlags(loopOnMesh, arcHeightInOffsetSepPath, curMinMax);
      }
      const VerticalLoopPieces pieces = cycles.Pieces(loopOnMesh, basisLoop, loopOnMeshArcStraight, basisLoopArcStraight);
      visit({j, k, {pieces.loopOnMesh, paths.separatedOffsetArcPaths}, {pieces.basisLoop, paths.separatedArcPaths}});
    }
  }
}

void HorizontalPairs(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                     const std::function<void(const LinkedPolygonPair&)>& visit, std::ostream& console) {
  const std::vector<ReebLoop>& loops = basis.verticalLoops;
  const std::vector<SimplifiedArc>& arcs = basis.simplifiedArcs;
  const Vector3& dir = graph.heightDirection;
  const int g = int(loops.size());
  NonOverlappedLevelCycleAndArc levelCycleAndArc(*graph.surface, dir, arcs, paths.offsetArcPaths);

  for (int i = 0; i < g; ++i) {
    const int levelArcIdx = paths.levelSetArcs[i];
    const Polygon& levelCycle = paths.levelSets[i];
    LevelArcCrossing crossing = levelCycleAndArc.Cross(levelCycle, paths.levelSetPointTypes[i], levelArcIdx,
                                                       paths.offsetArcPathPointTypes[levelArcIdx], console);
    crossing.levelCyclePath = i;
    const bool ownVerticalType = loops[i].pathType != 0;
    const double levelSetValue = levelCycle.points.front() * dir;

    // The level cycle seen along the height direction, for the
    // point-in-polygon tests; made on first use.
    Polygon projPlyg;
    for (int p = 0; p <= i; ++p) {
      const std::pair<int, int>& pairing = basis.criticalPairing[p];
      if (graph.Height(pairing.second) > levelSetValue || levelSetValue > graph.Height(pairing.first)) continue;
      const ReebLoop& loop = loops[p];
      std::vector<bool> arcHeightRangeIntersectingLevelset(loop.arcs.size(), false);
      bool hasLevelArc = false;
      int arcInsideLevelSet = 0;
      for (std::size_t t = 0; t < loop.arcs.size(); ++t) {
        const int a = loop.arcs[t];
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
        if (InsidePolygon(projPlyg, Upright(dir, pointOnLevelSet), 0, 1)) ++arcInsideLevelSet;
      }
      if (!hasLevelArc && arcInsideLevelSet == 0) continue;

      const LevelCycleAndLoopPolygons levelPushed =
          levelCycleAndArc.Polygons(crossing, loop, arcHeightRangeIntersectingLevelset, true, ownVerticalType);
      visit({p, g + i, {levelPushed.levelCycle, &levelPushed.levelCycleSources, &paths.levelSets},
             {levelPushed.verticalCycle, &levelPushed.verticalCycleSources, &paths.offsetArcPaths}});
      const LevelCycleAndLoopPolygons loopPushed =
          levelCycleAndArc.Polygons(crossing, loop, arcHeightRangeIntersectingLevelset, false, ownVerticalType);
      visit({g + i, p, {loopPushed.verticalCycle, &loopPushed.verticalCycleSources, &paths.offsetArcPaths},
             {loopPushed.levelCycle, &loopPushed.levelCycleSources, &paths.levelSets}});
    }
  }
}

}  // namespace

void ForEachLinkedPolygonPair(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                              const std::function<void(const LinkedPolygonPair&)>& visit, std::ostream& console) {
  CheckSizes(graph, basis, paths);
  VerticalPairs(graph, basis, paths, visit);
  HorizontalPairs(graph, basis, paths, visit, console);
}

}  // namespace loomik
