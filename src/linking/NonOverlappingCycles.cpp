/*
 * Builds the polygons of a loop pair as lists of pieces, one loop following the offset paths of
 * its arcs and the other the plain paths. The second is assembled position by position: first the
 * node, as a path point or, where both loops pass it, as a detour computed from the neighbouring
 * points of both, then the arc at that position. Pieces and Detour both end in AppendDetour, so
 * they agree on the points. The mesh, arcs and paths are held by reference and must outlive the
 * object.
 */
#include "linking/NonOverlappingCycles.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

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

VerticalLoopPieces NonOverlappingCycles::Pieces(const ReebLoop& loopOnMesh, const ReebLoop& basisLoop) const {
  return {LoopOnMeshPieces(loopOnMesh), BasisLoopPieces(basisLoop, loopOnMesh)};
}

PiecedPolygon NonOverlappingCycles::LoopOnMeshPieces(const ReebLoop& loop) const {
  PiecedPolygon out;
  for (int t = 0; t < ArcCount(loop); ++t) {
    const int a = loop.arcs[t];
    const int n = int(objPaths_[a].points.size());
    if (n >= 2) AppendPieceAlongArc(a, n, RunsUp(loop, arcs_, t), true, out);
  }
  return out;
}

PiecedPolygon NonOverlappingCycles::BasisLoopPieces(const ReebLoop& basis, const ReebLoop& onMesh) const {
  const double dir = basis.pathType == 0 ? 1.0 : -1.0;
  // Compared by address: an equal copy would go through the lookup below, which sends both visits
  // of a repeated node to its later position.
  const bool sameLoop = &basis == &onMesh;

  // The nodes of the loop on mesh by id, with their position in it; a
  // node the basis loop passes too is detoured at its position there (the
  // later one for a node passed twice).
  std::vector<std::pair<int, int>> onMeshNodes;
  if (!sameLoop) {
    onMeshNodes.reserve(onMesh.nodes.size());
    for (int q = 0; q < ArcCount(onMesh); ++q) onMeshNodes.emplace_back(onMesh.nodes[q], q);
    std::sort(onMeshNodes.begin(), onMeshNodes.end());
  }
  // The position of node s in the loop on mesh, or -1.
  auto sharedAt = [&](int s) {
    // INT_MAX puts the search past every pair with id s, so the entry before it has the largest
    // position: nodes 7, 9, 7 sort to (7,0), (7,2), (9,1), and node 7 gives 2.
    const auto it = std::upper_bound(onMeshNodes.begin(), onMeshNodes.end(), std::make_pair(s, INT_MAX));
    return it != onMeshNodes.begin() && std::prev(it)->first == s ? std::prev(it)->second : -1;
  };

  PiecedPolygon out;
  std::vector<Vector3> detour;
  auto appendDetour = [&](int t, int s, int q) {
    detour.clear();
    AppendDetour(basis, onMesh, dir, t, s, q, detour);
    // Detour points belong to no arc path, so the piece carries the coordinates itself, with -1
    // for arc and indices.
    for (const Vector3& p : detour) out.push_back({-1, -1, -1, p});
  };
  for (int t = 0; t < ArcCount(basis); ++t) {
    const int a = basis.arcs[t], s = basis.nodes[t];
    const int n = int(selfPaths_[a].points.size());
    if (sameLoop) {
      appendDetour(t, s, t);
    } else if (const int q = sharedAt(s); q >= 0) {
      appendDetour(t, s, q);
    } else if (n > 0) {
      const int node = NodeIndexOnPath(arcs_[a], s, n);
      out.push_back({a, node, node, {}});
    }
    AppendPieceAlongArc(a, n, RunsUp(basis, arcs_, t), false, out);
  }
  return out;
}

std::vector<Vector3> NonOverlappingCycles::Detour(const ReebLoop& basis, int t, const ReebLoop& onMesh, int q) const {
  std::vector<Vector3> out;
  // The node is taken from basis alone, so q must be a position where onMesh passes that same
  // node.
  AppendDetour(basis, onMesh, basis.pathType == 0 ? 1.0 : -1.0, t, basis.nodes[t], q, out);
  return out;
}

PathNeighbour NonOverlappingCycles::Neighbour(const ReebLoop& loop, int t, int s,
                                              const std::vector<Polygon>& paths,
                                              const std::vector<std::vector<PointType>>& types) const {
  const int a = loop.arcs[t];
  // One index serves both tables, so each path needs one type per point, in the same order.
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
  // Only the basis loop's neighbours decide; one of them off an edge is enough for the second
  // walk.
  if (nb.selfEdge.OnEdge() && nb.selfPreEdge.OnEdge())
    detour_.WalkAroundVertexToMakeIntersectionAtFace(dir, s, nb, out);
  else
    detour_.WalkAroundVertexToFaceAtEdge(dir, s, nb, out);
}

}  // namespace loomik
