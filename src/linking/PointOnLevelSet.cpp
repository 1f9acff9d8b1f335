/*
 * Searches an arc path from its last point back to its first for a place at the requested height.
 * The point types of the two ends are read as vertex ids and those between as edge ids. Vertex
 * heights come from the graph, heights of path points from the dot product with its direction.
 * Each stage tests for equality before interpolating, so an exact hit returns the stored position
 * without rounding.
 */
#include "linking/PointOnLevelSet.h"

#include "common/FatalError.h"

namespace loomik {

Vector3 FindPointOnLevelSetIntersectingArc(const ReebGraph& graph, const std::vector<PointType>& ptType,
                                           const Polygon& ptsOnPath, double levelSetValue) {
  const Surface& mesh = *graph.surface;
  const std::vector<Vector3>& P = ptsOnPath.points;
  const int n = int(P.size());
  const double L = levelSetValue;
  if (n < 2 || int(ptType.size()) != n) throw FatalError({"can not find the point in this arc path"}, kExitInternal);

  // The lower end vertex, then the last segment.
  const int v = ptType[n - 1].id;
  if (graph.Height(v) == L) return mesh.Position(v);
  const double c = P[n - 2] * graph.heightDirection;
  if (c == L) return P[n - 2];
  if (c > L) {
    const double w = (L - graph.Height(v)) / (c - graph.Height(v));
    return w * P[n - 2] + (1 - w) * P[n - 1];
  }

  // The first crossed edge, going up, whose end heights span the level.
  for (int t = n - 2; t >= 1; --t) {
    const MeshEdge& edge = mesh.edges[ptType[t].id];
    const double h0 = graph.Height(edge.v0), h1 = graph.Height(edge.v1);
    // Both orders are tested because an edge's ends are not sorted by height.
    if ((h0 >= L && L >= h1) || (h1 >= L && L >= h0)) {
      if (L == h0) return mesh.Position(edge.v0);
      if (L == h1) return mesh.Position(edge.v1);
      // A level edge has returned above, so the divisor is not zero. With h0 = 5, h1 = 1 and L =
      // 2, w is 0.75, three quarters of the way to v1.
      const double w = (L - h0) / (h1 - h0);
      return w * mesh.Position(edge.v1) + (1 - w) * mesh.Position(edge.v0);
    }
  }

  // The upper end vertex, then the first segment.
  const int u = ptType[0].id;
  if (graph.Height(u) == L) return mesh.Position(u);
  const double d = P[1] * graph.heightDirection;
  if (d == L) return P[1];
  if (d < L) {
    const double w = (L - graph.Height(u)) / (d - graph.Height(u));
    return w * P[1] + (1 - w) * P[0];
  }
  throw FatalError({"can not find the point in this arc path"}, kExitInternal);
}

}  // namespace loomik
