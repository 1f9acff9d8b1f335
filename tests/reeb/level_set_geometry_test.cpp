#include <gtest/gtest.h>

#include <cmath>

#include "reeb/LevelSetGeometry.h"

namespace loomik {
namespace {

/// Closed polygon approximating a circle in the plane z = 0.
Polygon Circle(double cx, double cy, double radius, int n = 24) {
  Polygon p;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * M_PI * k / n + 0.1;
    p.points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a), 0);
  }
  p.points.push_back(p.points.front());
  return p;
}

Polygon Square(double x0, double y0, double size) {
  Polygon p;
  p.points = {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}, {x0, y0, 0}};
  return p;
}

TEST(RotateDirectionToZAxis, TakesTheDirectionToZAndKeepsLengths) {
  const Vector3 d(0.3, -0.5, 0.7);
  Vector3 out;
  RotateDirectionToZAxis(d[0], d[1], d[2], d[0], d[1], d[2], out);
  EXPECT_NEAR(out[0], 0, 1e-12);
  EXPECT_NEAR(out[1], 0, 1e-12);
  EXPECT_NEAR(out[2], Norm(d), 1e-12);

  // Points at the same height along d land in one plane z = height / |d|.
  const Vector3 points[] = {{1, 2, 3}, {-4, 0.5, 2}, {10, -3, 0}};
  for (const Vector3& p : points) {
    RotateDirectionToZAxis(d[0], d[1], d[2], p[0], p[1], p[2], out);
    EXPECT_NEAR(Norm(out), Norm(p), 1e-12);
    EXPECT_NEAR(out[2], (p * d) / Norm(d), 1e-12);
  }

  // Straight up: no rotation.
  RotateDirectionToZAxis(0, 0, 1, 1, 2, 3, out);
  EXPECT_EQ(out, Vector3(1, 2, 3));
}

TEST(OptimizeXYAxisMakeNoParaOrtho, TurnsAxisAlignedEdgesAway) {
  std::vector<Polygon> polygons{Square(0, 0, 2), Square(5, 1, 1)};
  OptimizeXYAxisMakeNoParaOrtho(polygons);
  for (const Polygon& p : polygons) {
    ASSERT_EQ(p.points.size(), 5u);
    EXPECT_EQ(p.points.back().elt[0], p.points.front().elt[0]);
    EXPECT_EQ(p.points.back().elt[1], p.points.front().elt[1]);
    for (std::size_t t = 0; t + 1 < p.points.size(); ++t) {
      const Vector3 e = p.points[t + 1] - p.points[t];
      // The only gap among the edge angles is (0, pi/2): edges end at 45 degrees.
      EXPECT_NEAR(std::fabs(e[0]), std::fabs(e[1]), 1e-6);
      EXPECT_GT(std::fabs(e[0]), 0.1);
    }
  }
  // Lengths and the z coordinate are kept.
  EXPECT_NEAR(Norm(polygons[0].points[1] - polygons[0].points[0]), 2.0, 1e-9);
}

TEST(InsidePolygon, CrossingNumber) {
  const Polygon square = Square(0, 0, 2);
  EXPECT_TRUE(InsidePolygon(square, Vector3(1, 1, 0), 0, 1));
  EXPECT_TRUE(InsidePolygon(square, Vector3(0.1, 1.9, 7), 0, 1));
  EXPECT_FALSE(InsidePolygon(square, Vector3(3, 1, 0), 0, 1));
  EXPECT_FALSE(InsidePolygon(square, Vector3(-1, 1, 0), 0, 1));
  EXPECT_FALSE(InsidePolygon(square, Vector3(1, 5, 0), 0, 1));
  Polygon single;
  single.points = {{0, 0, 0}};
  EXPECT_FALSE(InsidePolygon(single, Vector3(0, 0, 0), 0, 1));
}

TEST(LevelSetSeparationProperty, NestingOfTwoCurves) {
  const Polygon big = Circle(0, 0, 3), small = Circle(0.5, 0, 1), aside = Circle(6, 0, 1);
  EXPECT_EQ(LevelSetSeparationProperty(big, aside, 0, 1), 0);
  EXPECT_EQ(LevelSetSeparationProperty(big, small, 0, 1), 1);
  EXPECT_EQ(LevelSetSeparationProperty(small, big, 0, 1), 2);
}

TEST(InsideRegion, CountsEveryCurveButTheFirst) {
  const Polygon left = Circle(0, 0, 1), right = Circle(3, 0, 1), around = Circle(1.5, 0, 5);
  struct Case {
    std::vector<Polygon> polygons;
    bool inside;
  };
  const Case cases[] = {
      {{left, right}, false},          // side by side
      {{left, right, around}, true},   // a third curve surrounds both
      {{around, left}, false},         // base on the outer curve, inner curve does not surround it
      {{left, around}, true},          // base on the inner curve, the outer one surrounds it
  };
  for (const Case& c : cases) {
    std::vector<Polygon> polygons = c.polygons;
    const Vector3 b = polygons[0].points[7];
    EXPECT_EQ(InsideRegion(polygons, b, 1, 0), c.inside);
    // Every polygon, the first included, was moved so that the base point is the origin.
    EXPECT_NEAR(polygons[0].points[7][0], 0, 1e-12);
    EXPECT_NEAR(polygons.back().points[0][0], c.polygons.back().points[0][0] - b[0], 1e-12);
  }
}

}  // namespace
}  // namespace loomik
