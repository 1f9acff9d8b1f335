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
void CheckSizes(const trovReebGraph& graph, const ArcPathsOnMesh& paths) {
  const std::size_t g = graph.initVerticalLoops.size(), arcs = graph.pVecSimplifiedArc.size();
  const bool ok = graph.criticalPairing.size() == g && paths.levelsetOnMesh.size() == g &&
                  paths.levelsetOnMeshPointType.size() == g &&
                  paths.initSimplifiedArcIdForHorizontalLoops.size() == g && paths.pathArcOnMesh.size() == arcs &&
                  paths.pathArcOnMeshPointType.size() == arcs && paths.offsetPathArcOnMesh.size() == arcs &&
                  paths.offsetPathArcOnMeshPointType.size() == arcs && paths.sepPathArcOnMesh.size() == arcs &&
                  paths.sepOffsetPathArcOnMesh.size() == arcs &&
                  paths.edgeIntersectArcs.size() == graph.meshData->vecEdge.size();
  if (!ok) throw FatalError({"loops on the mesh do not match the Reeb graph"}, kExitInternal);
}

/// p rotated so that the height direction becomes the z axis.
Vector3 Upright(const Vector3& dir, const Vector3& p) {
  Vector3 out;
  RotateAxisTobeAlignedWithZ_axis(dir[0], dir[1], dir[2], p[0], p[1], p[2], out);
  return out;
}

void VerticalPairs(const trovReebGraph& graph, const ArcPathsOnMesh& paths,
                   const std::function<void(const LinkedPolygonPair&)>& visit) {
  const std::vector<trovReebPath>& loops = graph.initVerticalLoops;
  const int g = int(loops.size());
  NonOverlappingCycles ComputePairLines(*graph.meshData, graph.pVecSimplifiedArc, paths);
  const std::vector<HeightRange> arcHeightInSepPath =
      ArcHeightRanges(paths.sepPathArcOnMesh, paths.sepPathArcOnMesh, graph.heightDirection);
  const std::vector<HeightRange> arcHeightInOffsetSepPath =
      ArcHeightRanges(paths.sepOffsetPathArcOnMesh, paths.sepPathArcOnMesh, graph.heightDirection);

  for (int j = 0; j < g; ++j) {
    const trovReebPath& loopOnMesh = loops[j];
    const HeightRange actualMinMax = LoopHeightRange(loopOnMesh, arcHeightInOffsetSepPath);
    for (int k = 0; k < g; ++k) {
      if (!PairingsOverlap(graph, graph.criticalPairing[j], graph.criticalPairing[k])) continue;
      const trovReebPath& basisLoop = loops[k];
      std::vector<bool> bArcLoopOnMeshStraight(loopOnMesh.simpArcIndexSet.size(), false);
      std::vector<bool> bArcBasisLoopStraight(basisLoop.simpArcIndexSet.size(), false);
      if (k != j) {
        const HeightRange curMinMax = Truncated(LoopHeightRange(basisLoop, arcHeightInSepPath));
        bArcBasisLoopStraight = StraightFlags(basisLoop, arcHeightInSepPath, actualMinMax);
        bArcLoopOnMeshStraight = StraightFlags(loopOnMesh, arcHeightInOffsetSepPath, curMinMax);
      }
      ComputePairLines.SetBoolVectorPtr(&bArcLoopOnMeshStraight, &bArcBasisLoopStraight);
      ComputePairLines.ResetLoopOnMesh(&loopOnMesh);
      ComputePairLines.ComputeLoopOnMeshPolygon();
      ComputePairLines.ResetBasisLoop(&basisLoop);
      ComputePairLines.ComputeBasisLoopPolygon_1();
      visit({j, k, ComputePairLines.outLoopOnMesh, ComputePairLines.outBasisLoop});
    }
  }
}

void HorizontalPairs(const trovReebGraph& graph, const ArcPathsOnMesh& paths,
                     const std::function<void(const LinkedPolygonPair&)>& visit) {
  const std::vector<trovReebPath>& loops = graph.initVerticalLoops;
  const std::vector<SimplifiedReebGraphArc>& arcs = graph.pVecSimplifiedArc;
  const Vector3& dir = graph.heightDirection;
  const int g = int(loops.size());
  NonOverlappedLevelCycleAndArc levelCycleAndArc(*graph.meshData, dir, arcs, paths.offsetPathArcOnMesh, *graph.console);

  for (int i = 0; i < g; ++i) {
    const int levelArcIdx = paths.initSimplifiedArcIdForHorizontalLoops[i];
    const _Polygon& levelCycle = paths.levelsetOnMesh[i];
    levelCycleAndArc.InitLevelCycleAndArc(&levelCycle, levelArcIdx);
    levelCycleAndArc.InitArcLevelPointType(&paths.levelsetOnMeshPointType[i],
                                           &paths.offsetPathArcOnMeshPointType[levelArcIdx]);
    levelCycleAndArc.SetOwnVerticalType(loops[i].pathType != 0);
    levelCycleAndArc.ComputeIntersectionBetweenLevelCycleAndArc();
    const double levelSetValue = levelCycle.vecPoints.front() * dir;

    // The level cycle seen along the height direction, for the
    // point-in-polygon tests; made on first use.
    _Polygon projPlyg;
    for (int p = 0; p <= i; ++p) {
      const std::pair<int, int>& pairing = graph.criticalPairing[p];
      if (graph.Height(pairing.second) > levelSetValue || levelSetValue > graph.Height(pairing.first)) continue;
      const trovReebPath& loop = loops[p];
      std::vector<bool> arcHeightRangeIntersectingLevelset(loop.simpArcIndexSet.size(), false);
      bool bHaveLevelArc = false;
      int arc_inside_levelset = 0;
      for (std::size_t t = 0; t < loop.simpArcIndexSet.size(); ++t) {
        const int a = loop.simpArcIndexSet[t];
        if (a == levelArcIdx) {
          bHaveLevelArc = true;
          arcHeightRangeIntersectingLevelset[t] = true;
          continue;
        }
        if (graph.Height(arcs[a].nCriticalNode0) > levelSetValue ||
            levelSetValue > graph.Height(arcs[a].nCriticalNode1))
          continue;
        arcHeightRangeIntersectingLevelset[t] = true;
        const Vector3 pt_on_level_set = FindPointOnLevelSetIntersectingArc(graph, paths.pathArcOnMeshPointType[a],
                                                                           paths.pathArcOnMesh[a], levelSetValue);
        if (projPlyg.vecPoints.empty())
          for (const Vector3& q : levelCycle.vecPoints) projPlyg.vecPoints.push_back(Upright(dir, q));
        if (InsidePolygon(projPlyg, Upright(dir, pt_on_level_set), 0, 1)) ++arc_inside_levelset;
      }
      if (!bHaveLevelArc && arc_inside_levelset == 0) continue;

      levelCycleAndArc.InitVerticalPath(&loop);
      levelCycleAndArc.SetArcHeightRangeIntersectingLevelsetPtr(&arcHeightRangeIntersectingLevelset);
      levelCycleAndArc.ResetBool(true);
      levelCycleAndArc.ComputeOutputCycles();
      visit({p, g + i, levelCycleAndArc.outLevelCycle, levelCycleAndArc.outVerticalCycle});
      levelCycleAndArc.ResetBool(false);
      levelCycleAndArc.ComputeOutputCycles();
      visit({g + i, p, levelCycleAndArc.outVerticalCycle, levelCycleAndArc.outLevelCycle});
    }
  }
}

}  // namespace

void ForEachLinkedPolygonPair(const trovReebGraph& graph, const ArcPathsOnMesh& paths,
                              const std::function<void(const LinkedPolygonPair&)>& visit) {
  CheckSizes(graph, paths);
  VerticalPairs(graph, paths, visit);
  HorizontalPairs(graph, paths, visit);
}

}  // namespace loomik
