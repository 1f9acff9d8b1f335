#include "mesh/HeightDirection.h"

#include <algorithm>

namespace loomik {
namespace {

constexpr int kRandomOffset = 536870911;
constexpr double kTolerance = 1e-7;
constexpr double kMaxDraws = 2000.0;

/// Unit direction of P(a) - P(b), flipped into the upper half space.
Vector3 UpwardDirection(const Surface& mesh, int a, int b) {
  Vector3 d = mesh.Difference(a, b);
  if (d[2] < 0) d = -d;
  Unitize(d);
  return d;
}

/// Edge directions, then the diagonal across every edge with two triangles
/// ((0, 0, 0) for the others).
std::vector<Vector3> EdgeAndDiagonalDirections(const Surface& mesh) {
  const std::size_t E = mesh.edges.size();
  std::vector<Vector3> edgeDirections(2 * E);
  for (std::size_t i = 0; i < E; ++i) {
    const MeshEdge& e = mesh.edges[i];
    edgeDirections[i] = UpwardDirection(mesh, e.v0, e.v1);
    if (e.triangleCount == 2)
      edgeDirections[E + i] =
          UpwardDirection(mesh, mesh.OppositeVertex(e.adjTriangles[0], int(i)), mesh.OppositeVertex(e.adjTriangles[1], int(i)));
  }
  return edgeDirections;
}

bool NearlyPerpendicularToNone(const std::vector<Vector3>& directions, const Vector3& d) {
  for (const Vector3& w : directions) {
    const double dot = w * d;
    if (dot > -kTolerance && dot < kTolerance) return false;
  }
  return true;
}

}  // namespace

Vector3 DrawRandomDirection(SeededRandom& random) {
  const int x = random.Next() - kRandomOffset;
  const int y = random.Next() - kRandomOffset;
  const int z = random.Next() - kRandomOffset;
  Vector3 d(x, y, z);
  if (d[2] < 0) d = -d;
  Unitize(d);
  return d;
}

Vector3 NextUniqueDirection(const Surface& mesh, SeededRandom& random) {
  const std::vector<Vector3> directions = EdgeAndDiagonalDirections(mesh);
  // A zero entry (an edge without two triangles, or of zero length) is
  // perpendicular to every direction: no draw can pass, so the draws need no
  // testing and the last one is the result.
  const bool hopeless =
      std::any_of(directions.begin(), directions.end(), [](const Vector3& w) { return SquaredNorm(w) == 0.0; });

  double draws = 0;
  for (;;) {
    draws += 1;
    const Vector3 direction = DrawRandomDirection(random);
    const bool passed = !hopeless && NearlyPerpendicularToNone(directions, direction);
    if (passed || draws > kMaxDraws) return direction;
  }
}

std::vector<double> VertexHeights(const Surface& mesh, const Vector3& direction) {
  std::vector<double> heights(mesh.vertices.size());
  for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = HeightOf(mesh.vertices[i], direction);
  return heights;
}

}  // namespace loomik
