#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/FatalError.h"
#include "support/ExpectFatal.h"
#include "linking/ANNSearch.h"
#include "linking/LinkNumberComputing.h"
#include "linking/LinkNumberGeometry.h"
#include "linking/SegmentIntersection.h"

namespace loomik {
namespace {

constexpr double kTwoPi = 6.283185307179586;

/// Closed polygon through f(2 pi k / n), k = 0 … n-1, then the first point.
Polygon Sampled(int n, const std::function<Vector3(double)>& f) {
  Polygon plg;
  for (int k = 0; k < n; ++k) plg.points.push_back(f(kTwoPi * k / n));
  plg.points.push_back(plg.points.front());
  return plg;
}

/// Closed polygon through the given points, then the first point again.
Polygon Closed(std::vector<Vector3> pts) {
  pts.push_back(pts.front());
  return Polygon{pts};
}

Polygon Reversed(Polygon plg) {
  std::reverse(plg.points.begin(), plg.points.end());
  return plg;
}

/// Unit circle in the xy-plane, counterclockwise seen from +z.
Polygon CircleXY(int n = 24) {
  return Sampled(n, [](double t) { return Vector3(std::cos(t), std::sin(t), 0); });
}

/// Unit circle in the xz-plane centred at (cx, 0, 0), radius r.
Polygon CircleXZ(double cx, double r, int n = 24) {
  return Sampled(n, [=](double t) { return Vector3(cx + r * std::cos(t), 0, r * std::sin(t)); });
}

/// Component k (0 or 1) of the (2,4) torus link: once around the torus and
/// twice around its tube, the two components half a tube turn apart.
Polygon TorusLinkComponent(int k) {
  return Sampled(96, [k](double t) {
    const double phi = 2 * t + k * kTwoPi / 2, rad = 2 + 0.7 * std::cos(phi);
    return Vector3(rad * std::cos(t), rad * std::sin(t), 0.7 * std::sin(phi));
  });
}

/// A long rectangle whose left side runs up the z axis.
Polygon ZAxisLoop() {
  return Closed({{0, 0, -10}, {0, 0, 10}, {20, 0, 10}, {20, 0, -10}});
}

/// The Whitehead partner of ZAxisLoop(): two strands around the z axis in
/// opposite senses (radii 2.5 and 1.5), joined by two hooks that clasp
/// near the x axis. Points are given as (radius, arc length s, z); the angle
/// around the axis is 0.15 s.
Polygon WhiteheadLoop() {
  auto at = [](double r, double s, double z) {
    const double a = 0.15 * s;
    return Vector3(r * std::cos(a), r * std::sin(a), z);
  };
  std::vector<Vector3> pts;
  // Hook in the vertical surface r = 2, bight at s = -1.
  for (const Vector3& p : {at(1.5, 2, 0), at(2, 1.5, 0.5), at(2, -1, 0.5), at(2, -1, -0.5),
                           at(2, 1.5, -0.5), at(2.5, 2, 0)})
    pts.push_back(p);
  // Outer strand counterclockwise to the other hook.
  const double sEnd = kTwoPi / 0.15 - 2;
  for (int k = 1; k < 40; ++k) pts.push_back(at(2.5, 2 + (sEnd - 2) * k / 40, 0));
  // Flat hook in z = 0, bight at s = 1 (that is, sEnd + 3 around the circle).
  for (const Vector3& p : {at(2.5, sEnd, 0), at(2.5, sEnd + 3, 0), at(1.5, sEnd + 3, 0),
                           at(1.5, sEnd, 0)})
    pts.push_back(p);
  // Inner strand clockwise back to the start.
  for (int k = 1; k < 40; ++k) pts.push_back(at(1.5, sEnd - (sEnd - 2) * k / 40, 0));
  return Closed(pts);
}

/// A square around the origin in the xy-plane and a rectangle through it in
/// the xz-plane whose corners (1, 0, +-1) sit straight above and below the
/// square's side x = 1: seen along z, two vertices fall on that side.
Polygon SquareXY() { return Closed({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}); }
Polygon RectangleAboveSide() {
  return Closed({{0, 0, 1}, {0, 0, -1}, {1, 0, -1}, {2, 0, -1}, {2, 0, 1}, {1, 0, 1}});
}

void ExpectRightHandedOrthonormalFrame(const LinkNumberPairPolygon& link) {
  const Vector3& x = link.xAxis;
  const Vector3& y = link.yAxis;
  const Vector3& n = link.planeNormal;
  EXPECT_NEAR(SquaredNorm(x), 1, 1e-9);
  EXPECT_NEAR(SquaredNorm(y), 1, 1e-9);
  EXPECT_NEAR(SquaredNorm(n), 1, 1e-9);
  EXPECT_NEAR(x * y, 0, 1e-9);
  EXPECT_NEAR(x * n, 0, 1e-9);
  EXPECT_NEAR((x ^ y) * n, 1, 1e-9);  // a left-handed frame would flip every sign
}

struct LinkCase {
  std::string name;
  Polygon first, second;
  int expected;
};

std::vector<LinkCase> LinkCases() {
  Polygon hopfRepeatedStart = CircleXY();
  hopfRepeatedStart.points.insert(hopfRepeatedStart.points.begin(),
                                     hopfRepeatedStart.points.front());
  return {
      {"far apart", CircleXY(), CircleXZ(3, 1), 0},
      {"through the disk down and up", CircleXY(), CircleXZ(0, 0.5), 0},
      {"Hopf", CircleXY(), CircleXZ(1, 1), -1},
      {"Hopf, second reversed", CircleXY(), Reversed(CircleXZ(1, 1)), 1},
      {"Hopf, first reversed", Reversed(CircleXY()), CircleXZ(1, 1), 1},
      // A first segment of length 0 gives no in-plane axis by itself.
      {"Hopf, first point repeated", hopfRepeatedStart, CircleXZ(1, 1), -1},
      {"Hopf, many segments", CircleXY(500), CircleXZ(1, 1, 700), -1},
      {"(2,4) torus link", TorusLinkComponent(0), TorusLinkComponent(1), -2},
      {"(2,4) torus link, one reversed", TorusLinkComponent(0), Reversed(TorusLinkComponent(1)), 2},
      {"Whitehead link", ZAxisLoop(), WhiteheadLoop(), 0},
      {"square and rectangle", SquareXY(), RectangleAboveSide(), -1},
  };
}

TEST(LinkNumberPairPolygon, LinkingNumbersOfClosedPolygons) {
  LinkNumberPairPolygon link;
  for (const LinkCase& c : LinkCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(link.ComputeLinkNumberForTwoPolygons(c.first, c.second));
    EXPECT_EQ(link.linkNumber, c.expected);
    ExpectRightHandedOrthonormalFrame(link);
    // The linking number is symmetric.
    link.ComputeLinkNumberForTwoPolygons(c.second, c.first);
    EXPECT_EQ(link.linkNumber, c.expected);
  }
}

TEST(LinkNumberInFrame, OneProjectionGivesTheLinkingNumbers) {
  // The generic frames of two height directions, a frame turned off the
  // axes, and the frame along x, where the Hopf and torus-link cases are not
  // degenerate either.
  Vector3 tilted(0.3, -0.5, 0.8);
  Unitize(tilted);
  const std::vector<ProjectionFrame> frames = {GenericProjectionFrame({0, 0, 1}),
                                               GenericProjectionFrame(tilted),
                                               {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
  for (const ProjectionFrame& frame : frames) {
    for (const LinkCase& c : LinkCases()) {
      SCOPED_TRACE(c.name);
      const std::optional<int> forward = LinkNumberInFrame(frame, c.first, c.second);
      if (frame.direction[0] == 1 && !forward) continue;  // along x, a degenerate view is allowed
      ASSERT_TRUE(forward.has_value());
      EXPECT_EQ(*forward, c.expected);
      EXPECT_EQ(LinkNumberInFrame(frame, c.second, c.first), c.expected);
    }
  }
  const ProjectionFrame frame = GenericProjectionFrame(tilted);
  EXPECT_NEAR(frame.xAxis * frame.yAxis, 0, 1e-12);
  EXPECT_NEAR((frame.xAxis ^ frame.yAxis) * frame.direction, 1, 1e-12);
  EXPECT_EQ(LinkNumberInFrame(frame, Polygon{}, CircleXY()), 0);
}

TEST(LinkNumberInFrame, DegenerateViewsGiveNothing) {
  const ProjectionFrame alongZ{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const Polygon base = Closed({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
  Polygon notANumber = CircleXZ(1, 1);
  notANumber.points[3][1] = std::nan("");
  const struct {
    const char* name;
    ProjectionFrame frame;
    Polygon first, second;
  } cases[] = {
      // Two corners of the rectangle fall on the square's side.
      {"vertex over a segment", alongZ, SquareXY(), RectangleAboveSide()},
      // Crossing segments of the two polygons meet in space.
      {"segments meeting in space", alongZ, base, Closed({{2, -1, 0}, {2, 1, 0}, {2, 0, 3}})},
      // As close as rounding: which passes above is not to be trusted.
      {"segments passing within rounding", alongZ, base, Closed({{2, -1, 1e-12}, {2, 1, 1e-12}, {1, 3, 3}})},
      // Exactly so in every frame: see TouchingPolygonsAreFatal.
      {"vertex on a segment", GenericProjectionFrame({0, 0, 1}), base, Closed({{2, 0, 0}, {2, -1, 1}, {2, 1, 1}})},
      {"overlapping sides", alongZ, base, Closed({{2, 0, 1}, {8, 0, 1}, {8, -2, 2}})},
      {"point not a number", alongZ, CircleXY(), notANumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(LinkNumberInFrame(c.frame, c.first, c.second).has_value());
    EXPECT_FALSE(LinkNumberInFrame(c.frame, c.second, c.first).has_value());
  }
}

/// A closed random walk in frame coordinates: short steps, and every 40th
/// step a long jump across the whole walk, so that long segments cross many
/// short ones of the other polygon.
std::vector<Vector3> WalkWithJumps(std::mt19937& random, int steps, const Vector3& start) {
  std::normal_distribution<double> step(0, 0.05), jump(0, 4);
  std::vector<Vector3> pts{start};
  for (int k = 1; k < steps; ++k) {
    std::normal_distribution<double>& d = k % 40 == 0 ? jump : step;
    pts.push_back(pts.back() + Vector3(d(random), d(random), d(random)));
  }
  pts.push_back(pts.front());
  return pts;
}

TEST(LinkNumberInGenericProjection, SameCountAsEverySegmentPair) {
  // The crossings are looked up in a grid of cells about a segment long, so
  // long segments pass through many cells and a pair may share several; the
  // count must still take every crossing once (a crossing missed or
  // counted twice makes the sum odd or changes it; the walks of seed 4 link).
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<Vector3> a = WalkWithJumps(random, 400, {0, 0, 0}),
                              b = WalkWithJumps(random, 300, {0.3, 0.2, 0.1});
    const SegmentCrossings::CrossingCount all = SegmentCrossings::CountSignedCrossings(a, b);
    ASSERT_EQ(all.outcome, SegmentCrossings::CrossingOutcome::kCounted);
    const std::optional<int> gridCount = SegmentCrossings::LinkNumberInGenericProjection(a, b);
    ASSERT_TRUE(gridCount.has_value());
    EXPECT_EQ(*gridCount, SegmentCrossings::LinkNumberFromCount(all));
  }
}

TEST(LinkNumberPairPolygon, PolygonWithoutSegmentsGivesZero) {
  LinkNumberPairPolygon link;
  EXPECT_EQ(link.linkNumber, -100000);
  const Polygon point{{Vector3(0, 0, 0)}};
  for (const Polygon& degenerate : {Polygon{}, point}) {
    link.ComputeLinkNumberForTwoPolygons(degenerate, CircleXY());
    EXPECT_EQ(link.linkNumber, 0);
    link.ComputeLinkNumberForTwoPolygons(CircleXY(), degenerate);
    EXPECT_EQ(link.linkNumber, 0);
  }
}

TEST(LinkNumberPairPolygon, DegenerateProjectionIsTurnedAndCountedAgain) {
  // Projected along z, two corners of the rectangle fall on the square's side.
  const Polygon square = SquareXY(), rectangle = RectangleAboveSide();
  EXPECT_EQ(SegmentCrossings::CountSignedCrossings(square.points, rectangle.points).outcome,
            SegmentCrossings::CrossingOutcome::kPointInSegment);

  LinkNumberPairPolygon link;
  link.xAxis = Vector3(1, 0, 0);
  link.yAxis = Vector3(0, 1, 0);
  link.planeNormal = Vector3(0, 0, 1);
  link.ComputeLinkNumberInCurrentFrame(square, rectangle);
  EXPECT_EQ(link.linkNumber, -1);
  ExpectRightHandedOrthonormalFrame(link);
  EXPECT_NE(link.planeNormal[2], 1.0);  // the frame that was used is not the first one
}

struct TouchCase {
  std::string name;
  Polygon first, second;
  std::string message;
  int status;
};

TEST(LinkNumberPairPolygon, TouchingPolygonsAreFatal) {
  // Points on the x axis at 0, 2, 4 and 8 stay exactly collinear in every
  // frame (their frame coordinates are power-of-two multiples of one axis).
  const Polygon base = Closed({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
  const std::vector<TouchCase> cases = {
      // A corner of the second lies inside a side of the first.
      {"vertex on segment", base, Closed({{2, 0, 0}, {2, -1, 1}, {2, 1, 1}}), "point in segment", 1},
      // The first sides of both overlap along a piece of line.
      {"overlapping sides", base, Closed({{2, 0, 0}, {8, 0, 0}, {8, -2, 2}}), "colinear ", 6},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    LinkNumberPairPolygon link;
    testing::ExpectFatal([&] { link.ComputeLinkNumberForTwoPolygons(c.first, c.second); },
                         {c.message}, c.status);
  }
}

TEST(CrossingCount, SignConventionInFrameCoordinates) {
  // ab runs along +x at height 0; uv along +y at height h. a lies left of
  // u->v, so the crossing type is -1; uv above ab gives height flag +1.
  const std::vector<Vector3> ab = {{-1, 0, 0}, {1, 0, 0}};
  const struct {
    double height;
    int sum;
  } cases[] = {{1, -4}, {-1, 4}, {0, 4} /* equal heights: uv counts as below */};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    const std::vector<Vector3> uv = {{0, -1, c.height}, {0, 1, c.height}};
    const auto count = SegmentCrossings::CountSignedCrossings(ab, uv);
    EXPECT_EQ(count.outcome, SegmentCrossings::CrossingOutcome::kCounted);
    EXPECT_EQ(count.signedSum, c.sum);
  }
}

TEST(CrossingCount, DegenerateAndOddCountsAreFatal) {
  auto linkNumber = [](const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    return SegmentCrossings::LinkNumberFromCount(SegmentCrossings::CountSignedCrossings(a, b));
  };
  const std::vector<Vector3> ab = {{-1, 0, 0}, {1, 0, 0}};
  const struct {
    const char* name;
    std::vector<Vector3> uv;
    const char* message;
    int status;
  } cases[] = {
      {"single crossing", {{0, -1, 1}, {0, 1, 1}}, "WRONG LINK NUMBER COMPUTATION", 6},
      {"crossing at an end point", {{0, 0, 1}, {0, 1, 1}}, "point in segment", 1},
      {"through an end point of ab", {{1, -1, 1}, {1, 1, 1}}, "point in segment", 1},
      {"collinear overlap", {{0.5, 0, 1}, {3, 0, 1}}, "colinear ", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ExpectFatal([&] { linkNumber(ab, c.uv); }, {c.message}, c.status);
  }
  // Overlapping bounding boxes but no crossing: nothing counted.
  EXPECT_EQ(linkNumber(ab, {{0.5, 0.5, 1}, {1.5, -0.1, 1}}), 0);
}

TEST(ANNSearch, LargestEmptyGridPoint) {
  const struct {
    const char* name;
    std::vector<double> x, y;
    double bestX, bestY;
  } cases[] = {
      {"one point in a corner", {0}, {0}, 3, 1},
      {"two corners tie: the first in scan order wins", {0}, {0.5}, 3, 0},
      {"two points", {0, 3}, {0, 0}, 1, 1},
      {"no points", {}, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double x = -1, y = -1;
    // Grid x in {0, 1, 2, 3}, y in {0, 1}.
    ANNSearch::GetMaxDistancePoint(c.x, c.y, 4.0, 2.0, 4, 2, x, y);
    EXPECT_EQ(x, c.bestX);
    EXPECT_EQ(y, c.bestY);
  }
}

/// Every grid point queried against every input point, in scan order.
std::pair<double, double> LargestEmptyGridPointByScan(const std::vector<double>& x,
                                                      const std::vector<double>& y, double xRange,
                                                      double yRange, int xSample, int ySample) {
  std::pair<double, double> best(0, 0);
  double bestDistance = 0;
  for (int i = 0; i < xSample; ++i)
    for (int j = 0; j < ySample; ++j) {
      const double gx = i * (xRange / xSample), gy = j * (yRange / ySample);
      double nearest = std::numeric_limits<double>::infinity();
      for (std::size_t t = 0; t < x.size(); ++t) {
        const double dx = gx - x[t], dy = gy - y[t];
        nearest = std::min(nearest, dx * dx + dy * dy);
      }
      if (nearest > bestDistance) {
        bestDistance = nearest;
        best = {gx, gy};
      }
    }
  return best;
}

TEST(ANNSearch, SameChoiceAsQueryingEveryGridPoint) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::normal_distribution<double> spread(0, 0.1);
  for (int trial = 0; trial < 30; ++trial) {
    SCOPED_TRACE(trial);
    const int n = 1 + trial * 17;
    std::vector<double> x, y;
    for (int t = 0; t < n; ++t) {
      if (trial % 3 == 0) {  // integer points on a unit grid: many exact ties
        x.push_back(std::floor(uniform(rng) * 12));
        y.push_back(std::floor(uniform(rng) * 3));
      } else if (trial % 3 == 1) {  // uniform, like scattered directions
        x.push_back(uniform(rng) * 6.2831853);
        y.push_back(uniform(rng) * 1.570796325);
      } else {  // clustered, like the directions of a loop on a surface
        x.push_back(3 + spread(rng) * 5);
        y.push_back(std::fabs(spread(rng)));
      }
    }
    const int sqrtN = int(std::sqrt(double(n)));
    const double xRange = trial % 3 == 0 ? 12 : 6.2831853, yRange = trial % 3 == 0 ? 3 : 1.570796325;
    const int xSample = trial % 3 == 0 ? 12 : 8 * (sqrtN + 1), ySample = trial % 3 == 0 ? 3 : sqrtN + 1;
    double bx = -1, by = -1;
    ANNSearch::GetMaxDistancePoint(x, y, xRange, yRange, xSample, ySample, bx, by);
    EXPECT_EQ(std::make_pair(bx, by),
              LargestEmptyGridPointByScan(x, y, xRange, yRange, xSample, ySample));
  }
}

// ANN keeps the state of a search in globals: two threads searching at once
// must each get what a search alone gets.
TEST(ANNSearch, TwoThreadsAtOnceChooseAsSingleSearches) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<double> x[2], y[2];
  std::pair<double, double> single[2];
  for (int k = 0; k < 2; ++k) {
    for (int t = 0; t < 60 + 40 * k; ++t) {
      x[k].push_back(uniform(rng) * 6.2831853);
      y[k].push_back(uniform(rng) * 1.570796325);
    }
    ANNSearch::GetMaxDistancePoint(x[k], y[k], 6.2831853, 1.570796325, 64, 8, single[k].first, single[k].second);
  }
  int differing[2] = {0, 0};
  auto search = [&](int k) {
    for (int round = 0; round < 300; ++round) {
      std::pair<double, double> found;
      ANNSearch::GetMaxDistancePoint(x[k], y[k], 6.2831853, 1.570796325, 64, 8, found.first, found.second);
      differing[k] += found != single[k];
    }
  };
  std::thread other(search, 1);
  search(0);
  other.join();
  EXPECT_EQ(differing[0], 0);
  EXPECT_EQ(differing[1], 0);
}

TEST(LinkNumberGeometry, AzimuthOfEveryQuadrantAndAxis) {
  const double k = kLinkPi;
  const struct {
    double x, y, azimuth;
  } cases[] = {
      {0, 0, 0},   {0, 2, k / 2},      {0, -2, k * 1.5},          {2, 0, 0},
      {1, 1, k / 4}, {1, -1, kLinkTwoPi - std::atan(1.0)}, {-2, 0, k}, {-1, 1, k - std::atan(1.0)},
      {-1, -1, k + std::atan(1.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_NEAR(AngleToXAxisInPlane(Vector3(c.x, c.y, 5)),
                c.azimuth, 1e-8);
  }
}

TEST(LinkNumberGeometry, RotationAndProjection) {
  Vector3 out;
  RotateAboutAxis(0, 0, 1, 2, 0, 3, kTwoPi / 4, out);
  EXPECT_NEAR(out[0], 0, 1e-12);
  EXPECT_NEAR(out[1], 2, 1e-12);
  EXPECT_NEAR(out[2], 3, 1e-12);
  ProjectingToPlane(Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(4, 5, 7), out);
  EXPECT_EQ(out, Vector3(4, 5, 1));
}

}  // namespace
}  // namespace loomik
