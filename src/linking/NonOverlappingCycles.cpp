#include "linking/NonOverlappingCycles.h"

#include <map>

#include "linking/LoopAlongArcs.h"

namespace loomik {

NonOverlappingCycles::NonOverlappingCycles(const Surface& mesh, const std::vector<SimplifiedArc>& arcs,
                                           const ArcPathsOnMesh& paths)
    : mesh_(mesh),
      arcs_(arcs),
      selfPaths_(paths.separatedArcPaths),
      objPaths_(paths.separatedOffsetArcPaths),
      selfTypes_(paths.arcPathPointTypes),
      objTypes_(paths.offsetArcPathPointTypes),
      detour_(mesh, paths.separatedArcPaths, paths.separatedOffsetArcPaths, paths.edgeArcPoints) {}

VerticalLoopPolygons NonOverlappingCycles::Polygons(const ReebLoop& loopOnMesh, const ReebLoop& basisLoop,
                                                   const std::vector<bool>& loopOnMeshStraight,
                                                   const std::vector<bool>& basisLoopStraight) const {
  VerticalLoopPolygons polygons;
  polygons.loopOnMesh = LoopOnMeshPolygon(loopOnMesh, loopOnMeshStraight);
  polygons.basisLoop = BasisLoopPolygon(basisLoop, loopOnMesh, basisLoopStraight);
  return polygons;
}

Polygon NonOverlappingCycles::LoopOnMeshPolygon(const ReebLoop& loop, const std::vector<bool>& straight) const {
  Polygon polygon;
  std::vector<Vector3>& out = polygon.points;
  for (int t = 0; t < ArcCount(loop); ++t) {
    const int a = loop.arcs[t];
    const Polygon& q = objPaths_[a];
    if (q.points.size() < 2) continue;
    const bool upward = RunsUp(loop, arcs_, t);
    if (straight[t])
      out.push_back(q.points[NodeIndexOnPath(arcs_[a], loop.nodes[t], int(q.points.size()))]);
    else
      AppendAlongArc(q, upward, true, out);
  }
  ClosePolygon(polygon);
  return polygon;
}

Polygon NonOverlappingCycles::BasisLoopPolygon(const ReebLoop& basis, const ReebLoop& onMesh,
                                               const std::vector<bool>& straight) const {
  const double dir = basis.pathType == 0 ? 1.0 : -1.0;
  const bool sameLoop = &basis == &onMesh;

  // Nodes of the loop on mesh that the basis loop passes too, with their
  // position in the loop on mesh (the later one for a node passed twice).
  std::map<int, int> shared;
  if (!sameLoop) {
    for (int q = 0; q < ArcCount(onMesh); ++q) {
      const int node = onMesh.nodes[q];
      for (const int other : basis.nodes)
        if (other == node) shared[node] = q;
    }
  }

  Polygon polygon;
  std::vector<Vector3>& out = polygon.points;
  for (int t = 0; t < ArcCount(basis); ++t) {
    const int a = basis.arcs[t], s = basis.nodes[t];
    const Polygon& q = selfPaths_[a];
    if (sameLoop) {
      AppendDetour(basis, onMesh, dir, t, s, t, out);
    } else if (const auto it = shared.find(s); it != shared.end()) {
      AppendDetour(basis, onMesh, dir, t, s, it->second, out);
    } else if (!q.points.empty()) {
      out.push_back(q.points[NodeIndexOnPath(arcs_[a], s, int(q.points.size()))]);
    }
    if (sameLoop || !straight[t]) AppendAlongArc(q, RunsUp(basis, arcs_, t), false, out);
  }
  ClosePolygon(polygon);
  return polygon;
}

PathNeighbour NonOverlappingCycles::Neighbour(const ReebLoop& loop, int t, int s,
                                              const std::vector<Polygon>& paths,
                                              const std::vector<std::vector<PointType>>& types) const {
  const int a = loop.arcs[t];
  const int k = NeighbourIndexOnPath(arcs_[a], s, int(paths[a].points.size()));
  return {types[a][k], paths[a].points[k]};
}

void NonOverlappingCycles::AppendDetour(const ReebLoop& basis, const ReebLoop& onMesh, double dir, int t, int s,
                                        int q, std::vector<Vector3>& out) const {
  const DetourNeighbours nb{
      Neighbour(basis, t, s, selfPaths_, selfTypes_),
      Neighbour(basis, PreviousPosition(basis, t), s, selfPaths_, selfTypes_),
      Neighbour(onMesh, q, s, objPaths_, objTypes_),
      Neighbour(onMesh, PreviousPosition(onMesh, q), s, objPaths_, objTypes_),
  };
  if (nb.selfEdge.OnEdge() && nb.selfPreEdge.OnEdge())
    detour_.WalkAroundVertexToMakeIntersectionAtFace(dir, s, nb, out);
  else
    detour_.WalkAroundVertexToFaceAtEdge(dir, s, nb, out);
}

}  // namespace loomik
