#include "linking/NonOverlappingCycles.h"

#include <map>

#include "linking/LoopAlongArcs.h"

namespace loomik {

NonOverlappingCycles::NonOverlappingCycles(const Surface& mesh, const std::vector<SimplifiedReebGraphArc>& arcs,
                                           const ArcPathsOnMesh& paths)
    : mesh_(mesh),
      arcs_(arcs),
      selfPaths_(paths.sepPathArcOnMesh),
      objPaths_(paths.sepOffsetPathArcOnMesh),
      selfTypes_(paths.pathArcOnMeshPointType),
      objTypes_(paths.offsetPathArcOnMeshPointType),
      detour_(mesh, paths.sepPathArcOnMesh, paths.sepOffsetPathArcOnMesh, paths.edgeIntersectArcs) {}

void NonOverlappingCycles::ComputeLoopOnMeshPolygon() {
  const trovReebPath& loop = *_loopOnMeshPtr;
  std::vector<Vector3>& out = outLoopOnMesh.vecPoints;
  for (int t = 0; t < ArcCount(loop); ++t) {
    const int a = loop.simpArcIndexSet[t];
    const _Polygon& q = objPaths_[a];
    if (q.vecPoints.size() < 2) continue;
    const bool upward = RunsUp(loop, arcs_, t);
    if ((*_bVecLoopOnMeshPtr)[t])
      out.push_back(q.vecPoints[NodeIndexOnPath(arcs_[a], loop.nodeIndexSet[t], int(q.vecPoints.size()))]);
    else
      AppendAlongArc(q, upward, true, out);
  }
  ClosePolygon(outLoopOnMesh);
}

void NonOverlappingCycles::ComputeBasisLoopPolygon_1() {
  const trovReebPath& basis = *_basisLoopPtr;
  const trovReebPath& onMesh = *_loopOnMeshPtr;
  const double dir = basis.pathType == 0 ? 1.0 : -1.0;
  const bool sameLoop = _basisLoopPtr == _loopOnMeshPtr;

  // Nodes of the loop on mesh that the basis loop passes too, with their
  // position in the loop on mesh (the later one for a node passed twice).
  std::map<int, int> shared;
  if (!sameLoop) {
    for (int q = 0; q < ArcCount(onMesh); ++q) {
      const int node = onMesh.nodeIndexSet[q];
      for (const int other : basis.nodeIndexSet)
        if (other == node) shared[node] = q;
    }
  }

  std::vector<Vector3>& out = outBasisLoop.vecPoints;
  for (int t = 0; t < ArcCount(basis); ++t) {
    const int a = basis.simpArcIndexSet[t], s = basis.nodeIndexSet[t];
    const _Polygon& q = selfPaths_[a];
    if (sameLoop) {
      AppendDetour(dir, t, s, t);
    } else if (const auto it = shared.find(s); it != shared.end()) {
      AppendDetour(dir, t, s, it->second);
    } else if (!q.vecPoints.empty()) {
      out.push_back(q.vecPoints[NodeIndexOnPath(arcs_[a], s, int(q.vecPoints.size()))]);
    }
    if (sameLoop || !(*_bVecBasisLoopPtr)[t]) AppendAlongArc(q, RunsUp(basis, arcs_, t), false, out);
  }
  ClosePolygon(outBasisLoop);
}

PathNeighbour NonOverlappingCycles::Neighbour(const trovReebPath& loop, int t, int s,
                                              const std::vector<_Polygon>& paths,
                                              const std::vector<std::vector<PointType>>& types) const {
  const int a = loop.simpArcIndexSet[t];
  const int k = NeighbourIndexOnPath(arcs_[a], s, int(paths[a].vecPoints.size()));
  return {types[a][k], paths[a].vecPoints[k]};
}

void NonOverlappingCycles::AppendDetour(double dir, int t, int s, int q) {
  const trovReebPath& basis = *_basisLoopPtr;
  const trovReebPath& onMesh = *_loopOnMeshPtr;
  const DetourNeighbours nb{
      Neighbour(basis, t, s, selfPaths_, selfTypes_),
      Neighbour(basis, PreviousPosition(basis, t), s, selfPaths_, selfTypes_),
      Neighbour(onMesh, q, s, objPaths_, objTypes_),
      Neighbour(onMesh, PreviousPosition(onMesh, q), s, objPaths_, objTypes_),
  };
  if (nb.selfEdge.OnEdge() && nb.selfPreEdge.OnEdge())
    detour_.WalkAroundVertexToMakeIntersectionAtFace(dir, s, nb, outBasisLoop.vecPoints);
  else
    detour_.WalkAroundVertexToMakeIntersectionAtFace_edgeCase(dir, s, nb, outBasisLoop.vecPoints);
}

}  // namespace loomik
