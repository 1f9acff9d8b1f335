// Triangles whose corners lie on one line (as CAD exporters close
// T-junctions) get a small width on the direction's copy of the surface: the
// middle corners move off the line, away from the proper triangle across the
// fan's long edge, nested ones by their depth, and every triangle around
// them keeps the surface's orientation. Fans that cannot be widened soundly
// leave the surface as it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mesh/CollinearTriangles.h"

namespace loomik {
namespace {

/// A flat patch in z = 0, all triangles counterclockwise seen from +z: the
/// long edge A = (0, 0) to B = (42, 0) with the proper triangle (A, C, B)
/// below it, and above it a fan of two collinear-corner triangles whose
/// middle corners are P = (14, 0) and Q = (28, 0), (A, B, P) and the nested
/// (P, B, Q), closed by proper triangles on the short edges.
struct Fan {
  enum : int { A, B, C, P, Q, X1, X2, X3 };
  std::vector<Vector3> positions{{0, 0, 0},  {42, 0, 0}, {21, -10, 0}, {14, 0, 0},
                                 {28, 0, 0}, {7, 10, 0}, {21, 10, 0},  {35, 10, 0}};
  std::vector<int> triangles{A, C, B, A, B, P, P, B, Q, A, P, X1, P, Q, X2, Q, B, X3};
};

double SignedArea(const std::vector<Vector3>& p, const std::vector<int>& tri, int t) {
  const Vector3& a = p[tri[3 * t]];
  return ((p[tri[3 * t + 1]] - a) ^ (p[tri[3 * t + 2]] - a))[2];
}

std::vector<int> Reversed(std::vector<int> triangles) {
  for (std::size_t t = 0; t < triangles.size(); t += 3) std::swap(triangles[t + 1], triangles[t + 2]);
  return triangles;
}

TEST(CollinearTriangles, MiddleCornersMoveAwayFromTheLongEdgesTriangleByTheirDepth) {
  const Fan fan;
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed orientation" : "as built");
    const std::vector<int> triangles = reversed ? Reversed(fan.triangles) : fan.triangles;
    const std::vector<Vector3> widened = WidenCollinearTriangles(fan.positions, triangles);
    ASSERT_EQ(widened.size(), fan.positions.size());

    for (int v : {Fan::A, Fan::B, Fan::C, Fan::X1, Fan::X2, Fan::X3})
      EXPECT_EQ(SquaredNorm(widened[v] - fan.positions[v]), 0.0) << "vertex " << v;
    // Off the line towards the fan's side, perpendicular to it, the nested
    // corner twice as far; a tiny width next to the triangles' sizes.
    const Vector3 p = widened[Fan::P] - fan.positions[Fan::P];
    const Vector3 q = widened[Fan::Q] - fan.positions[Fan::Q];
    EXPECT_GT(p[1], 0.0);
    EXPECT_LT(p[1], 0.5);
    EXPECT_NEAR(q[1], 2 * p[1], 1e-6);
    EXPECT_EQ(p[0], 0.0);
    EXPECT_EQ(q[0], 0.0);
    EXPECT_EQ(p[2], 0.0);

    // Every triangle, the widened ones included, now has an area and the
    // orientation of the others.
    const double side = reversed ? -1 : 1;
    for (int t = 0; t < int(triangles.size() / 3); ++t)
      EXPECT_GT(side * SignedArea(widened, triangles, t), 1e-3) << "triangle " << t;
  }
}

TEST(CollinearTriangles, SurfacesThatCannotBeWidenedStayAsTheyAre) {
  const Fan fan;
  // Without the triangle below the long edge, the fan has no side to open to.
  const std::vector<int> noTriangleAcross(fan.triangles.begin() + 3, fan.triangles.end());
  // Two corners at one position: no middle corner.
  std::vector<Vector3> repeated = fan.positions;
  repeated[Fan::Q] = repeated[Fan::B];
  const std::vector<int> properOnly{Fan::A, Fan::C, Fan::B, Fan::A, Fan::B, Fan::X2};

  struct Case {
    const char* name;
    std::vector<Vector3> positions;
    std::vector<int> triangles;
  };
  const std::vector<Case> cases{
      {"no collinear corners", fan.positions, properOnly},
      {"long edge with no triangle across", fan.positions, noTriangleAcross},
      {"repeated corner in the fan", repeated, {Fan::A, Fan::C, Fan::B, Fan::P, Fan::B, Fan::Q}},
  };
  for (const Case& c : cases) EXPECT_TRUE(WidenCollinearTriangles(c.positions, c.triangles).empty()) << c.name;
}

}  // namespace
}  // namespace loomik
