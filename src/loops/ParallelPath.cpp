#include "loops/ParallelPath.h"

#include <algorithm>

#include "mesh/MeshNavigation.h"

namespace loomik {

RepresentativePoints RepresentativePointsOnEdge(const ReebGraph& graph, int lowVertexOnMesh,
                                                           int highVertexOnMesh, int eid, int dirVertrex) {
  const Surface& mesh = *graph.surface;
  const MeshEdge& edge = mesh.edges[eid];
  const double h0 = graph.Height(edge.v0), h1 = graph.Height(edge.v1);
  const double lo = std::max(std::min(h0, h1), graph.Height(lowVertexOnMesh));
  const double hi = std::min(std::max(h0, h1), graph.Height(highVertexOnMesh));
  const int upper = graph.IsBelow(edge.v0, edge.v1) ? edge.v1 : edge.v0;
  const bool towardsUpper = dirVertrex == upper;
  const Vector3 p0 = mesh.Position(edge.v0), p1 = mesh.Position(edge.v1);

  // Where the edge reaches height H. A level edge has no such place; its
  // points go a quarter and three quarters of the way from the lower end.
  auto at = [&](double H, double fractionFromLower) {
    if (h0 == h1) return upper == edge.v1 ? p0 + (p1 - p0) * fractionFromLower : p1 + (p0 - p1) * fractionFromLower;
    return p0 + (p1 - p0) * ((H - h0) / (h1 - h0));
  };
  const Vector3 nearLow = at(0.75 * lo + 0.25 * hi, 0.25), nearHigh = at(0.25 * lo + 0.75 * hi, 0.75);
  return towardsUpper ? RepresentativePoints{nearLow, nearHigh} : RepresentativePoints{nearHigh, nearLow};
}

PathAndOffset ParallelPathWithPointTypes(
    const ReebGraph& graph, const std::vector<PointType>& pathPointTypes, int lowIndexOnMesh,
    int highIndexOnMesh) {
  const Surface& mesh = *graph.surface;
  const std::vector<PointType>& types = pathPointTypes;
  const std::size_t n = types.size();
  PathAndOffset out;
  out.path.points.push_back(mesh.Position(highIndexOnMesh));
  out.offset.points.push_back(mesh.Position(highIndexOnMesh));

  // The twin stays on the side of dirVertex: where the path turns round the
  // vertex two crossed edges share, the side vertex moves to the next edge's
  // other end unless it is that shared vertex.
  int dirVertex = n > 2 ? mesh.edges[types[1].id].v0 : -1;
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const int e = types[k].id;
    const RepresentativePoints points =
        RepresentativePointsOnEdge(graph, lowIndexOnMesh, highIndexOnMesh, e, dirVertex);
    out.path.points.push_back(points.pathPoint);
    out.offset.points.push_back(points.twinPoint);
    if (k + 2 < n) {
      const MeshEdge& next = mesh.edges[types[k + 1].id];
      const int shared = SharedVertex(next, mesh.edges[e]);
      if (dirVertex != shared) dirVertex = OtherEnd(next, shared);
    }
  }
  out.path.points.push_back(mesh.Position(lowIndexOnMesh));
  out.offset.points.push_back(mesh.Position(lowIndexOnMesh));
  return out;
}

}  // namespace loomik
