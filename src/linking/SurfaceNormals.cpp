#include "linking/SurfaceNormals.h"

#include <set>

namespace loomik {

Vector3 WalkTrianglesAroundVertex(const Surface& mesh, int vid) {
  std::set<int> triangles;
  for (const int e : mesh.vertices[vid].adjEdges) {
    const MeshEdge& edge = mesh.edges[e];
    triangles.insert(edge.adjTriangles[0]);
    if (edge.triangleCount == 2) triangles.insert(edge.adjTriangles[1]);
  }
  Vector3 sum;
  for (const int t : triangles) sum += mesh.normals[t];
  // A zero sum (normals cancelling out) stays zero: the point is then not
  // moved, rather than moved to NaN.
  Unitize(sum);
  return sum;
}

Vector3 WalkEdgeForNormal(const Surface& mesh, int eid) {
  const MeshEdge& edge = mesh.edges[eid];
  Vector3 normal = mesh.normals[edge.adjTriangles[0]];
  if (edge.triangleCount == 2) normal += mesh.normals[edge.adjTriangles[1]];
  Unitize(normal);
  return normal;
}

Vector3 TranslatePoint(double dir, double scale, const Vector3& curPt, const Vector3& normal) {
  const double squaredDistanceAB = scale > kMaxLift ? kMaxLift * dir : 0.5 * scale * dir;
  return curPt + squaredDistanceAB * normal;
}

}  // namespace loomik
