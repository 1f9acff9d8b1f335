#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "OctahedronPaths.h"
#include "PolygonChecks.h"
#include "linking/NonOverlappedLevelCycleAndArc.h"
#include "linking/PointOnLevelSet.h"
#include "linking/SurfaceNormals.h"
#include "reeb/ReebGraph.h"
#include "support/ExpectFatal.h"
#include "support/UnbuiltReebGraph.h"

namespace loomik {
namespace {

using namespace testing;

TEST(TranslatePoint, PushesHalfTheBoundAndAtMostTheLimit) {
  const Vector3 origin, normal(0, 0, 1);
  const struct { double bound, push; } cases[] = {{4, 2}, {5, 2.5}, {12, 5}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bound);
    EXPECT_DOUBLE_EQ(TranslatePoint(1, c.bound, origin, normal)[2], c.push);
    EXPECT_DOUBLE_EQ(TranslatePoint(-1, c.bound, origin, normal)[2], -c.push);
  }
}

// The push bound at a common point c of segment (a, b): the plain squared
// distance to the nearer end where the neighbouring segments turn away, the
// tangent-shrunk one where one folds back, and 0 where it folds back onto
// the segment itself, also when the unit vectors' product rounds above 1
// (the bound's root is taken next).
TEST(SquaredPushBound, ShrinksWithTheFoldAndIsNeverNegative) {
  const Vector3 b(3.943616755677566, 0.48785665652414756, 2.1638353395252667);
  const struct {
    const char* name;
    Vector3 prev, a, b, next, c;
    double bound;
  } cases[] = {
      {"turning away", {-1, 1, 0}, {0, 0, 0}, {4, 0, 0}, {5, 1, 0}, {1, 0, 0}, 1},
      {"folding back at a", {1, 0.5, 0}, {0, 0, 0}, {4, 0, 0}, {5, 1, 0}, {1, 0, 0}, 0.25},
      {"folding back onto the segment", {2, 0, 0}, {0, 0, 0}, {4, 0, 0}, {5, 1, 0}, {1, 0, 0}, 0},
      {"folding back, rounding above 1", 0.5 * b, {0, 0, 0}, b, 2 * b + Vector3(0, 0, 9), 0.25 * b, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double bound = SquaredPushBound(c.prev, c.a, c.b, c.next, c.c);
    EXPECT_TRUE(std::isfinite(std::sqrt(bound)));
    EXPECT_NEAR(bound, c.bound, 1e-12);
  }
}

/// The level cycle at height -0.5 on the octahedron (around the bottom
/// vertex, across its four edges), and arcs down to the bottom vertex.
class LevelCycleAndArc : public OctahedronPaths {
 protected:
  void SetUp() override {
    OctahedronPaths::SetUp();
    for (const int e : {kE1, kE2, kE3, kE4, kE1}) {
      const auto [p, type] = OnEdge(kBottom, e, 0.5);
      level.points.push_back(p);
      levelTypes.push_back(type);
    }
    upArc = AddArc(kBottom, kTop, {AtVertex(kTop), OnEdge(kE3, kE4, 0.5), AtVertex(kBottom)});
  }

  /// Finds the common point of the level cycle and arc levelArc.
  void Intersect(int levelArc, bool ownType = false) {
    crossing = computer.Cross(level, levelTypes, levelArc, types[levelArc], console);
    ownVerticalType = ownType;
  }
  /// The two output polygons for `loop`, every arc reaching the level.
  void Output(const ReebLoop& loop, bool moveLevelCycle) {
    flags.assign(loop.arcs.size(), true);
    out = computer.Polygons(crossing, loop, flags, moveLevelCycle, ownVerticalType);
  }

  Polygon level;
  std::vector<PointType> levelTypes;
  int upArc = -1;
  std::vector<bool> flags;
  std::ostringstream console;
  LevelArcCrossing crossing;
  bool ownVerticalType = false;
  LevelCycleAndLoopPolygons out;
  NonOverlappedLevelCycleAndArc computer{mesh(), Vector3(0, 0, 1), arcs, paths};
};

TEST_F(LevelCycleAndArc, CommonPointInsideATriangleIsPushedAlongItsNormal) {
  // Down from the top across (E1, E2): the last segment meets the level
  // cycle's first segment at (0.25, 0.25, -0.5), inside triangle (B, E2, E1).
  const int levelArc = AddArc(kBottom, kTop, {AtVertex(kTop), OnEdge(kE1, kE2, 0.5), AtVertex(kBottom)});
  const ReebLoop loop = Loop(kBottom, {upArc, levelArc});
  const Vector3 common(0.25, 0.25, -0.5), normal = Vector3(1, 1, -1) / std::sqrt(3.0);
  for (const bool ownType : {false, true}) {
    Intersect(levelArc, ownType);
    EXPECT_FALSE(crossing.levelDuplicate);
    EXPECT_EQ(crossing.pointPositionInLevelCycleVector, 1);
    EXPECT_EQ(crossing.pointPositionInArcVector, 2);
    EXPECT_NEAR(Norm(crossing.augmentedArc.points[2] - common), 0, 1e-9);
    // Bounded by the distance to the level cycle's neighbours, 0.3536:
    // the push is half of it.
    EXPECT_NEAR(crossing.translateScale, std::sqrt(0.125), 1e-9);
    const double push = 0.5 * std::sqrt(0.125);

    Output(loop, true);
    std::vector<Vector3> expectedLevel = level.points;
    expectedLevel.insert(expectedLevel.begin() + 1, common + (ownType ? push : -push) * normal);
    ExpectSamePoints(out.levelCycle.points, expectedLevel);
    ExpectSamePoints(out.verticalCycle.points,
                     {P(kBottom), paths[upArc].points[1], P(kTop), paths[levelArc].points[1], P(kBottom)});
  }
  for (const int pathType : {0, 1}) {
    const ReebLoop typed = Loop(kBottom, {upArc, levelArc}, pathType);
    Output(typed, false);
    ExpectSamePoints(out.levelCycle.points, level.points);
    const double push = (pathType == 0 ? 0.5 : -0.5) * std::sqrt(0.125);
    ExpectSamePoints(out.verticalCycle.points,
                     {P(kBottom), paths[upArc].points[1], P(kTop), paths[levelArc].points[1],
                      common + push * normal, P(kBottom)});
  }
  EXPECT_EQ(console.str(), "");
}

TEST_F(LevelCycleAndArc, ALevelCycleFoldingBackAtTheCommonSegmentLimitsThePush) {
  // The same crossing, but the level cycle comes into its first point from
  // almost the direction it leaves in (its last point lies beyond the
  // second): a push by the plain distance would cut that last segment.
  level.points[3] = Vector3(-0.5, 0.9, -0.5);
  const int levelArc = AddArc(kBottom, kTop, {AtVertex(kTop), OnEdge(kE1, kE2, 0.5), AtVertex(kBottom)});
  Intersect(levelArc);
  EXPECT_EQ(crossing.pointPositionInLevelCycleVector, 1);
  EXPECT_LT(crossing.translateScale, 0.05);
}

TEST_F(LevelCycleAndArc, CommonPointOnTheFirstLevelPointMovesTheClosingPointToo) {
  // A level arc along the mesh edge (E1, B) meets the level cycle in its
  // first point; the arc path has no point beyond its two ends.
  const int along = AddArc(kBottom, kE1, {AtVertex(kE1), AtVertex(kBottom)});
  const int back = AddArc(kBottom, kE1, {AtVertex(kE1), OnEdge(kE4, kBottom, 0.25), AtVertex(kBottom)});
  const ReebLoop loop = Loop(kBottom, {back, along});
  Intersect(along, true);
  EXPECT_TRUE(crossing.levelDuplicate);
  EXPECT_EQ(crossing.pointPositionInLevelCycleVector, 0);
  EXPECT_EQ(crossing.augmentedLevelCycles.points.size(), level.points.size());
  EXPECT_NEAR(crossing.translateScale, std::sqrt(0.5), 1e-9);

  // Pushed by half the bound along the normal of edge (E1, B).
  const Vector3 common = level.points[0], shift(0.25, 0, -0.25);
  Output(loop, true);
  std::vector<Vector3> expected = level.points;
  expected.front() = expected.back() = common + shift;
  ExpectSamePoints(out.levelCycle.points, expected);
  Output(loop, false);
  ExpectSamePoints(out.verticalCycle.points,
                   {P(kBottom), paths[back].points[1], P(kE1), common + shift, P(kBottom)});
}

TEST_F(LevelCycleAndArc, PathsThatMeetTheLevelCycleWronglyAreFatal) {
  const struct {
    const char* name;
    std::vector<std::pair<Vector3, PointType>> path;
    std::vector<std::string> message;
    int status;
    const char* warning;
  } cases[] = {
      {"the path ends above the level",
       {AtVertex(kTop), AtVertex(kE1)},
       {"NO INTERSECTION EXISTENCE"},
       kExitInternal,
       "MORE than one intersection between level set and arc\n"},
      // Into the level cycle's first point, then along edge (E1, B).
      {"a path point on the level cycle",
       {AtVertex(kTop), OnEdge(kE1, kE2, 0.5), OnEdge(kE1, kBottom, 0.5), AtVertex(kBottom)},
       {"arcDuplicate ", "in general, this can not happen"},
       kExitLinking,
       "MORE than one intersection between level set and arc\n"},
      {"the level crossed on a middle segment",
       {AtVertex(kTop), OnEdge(kE1, kE2, 0.5), OnEdge(kE1, kBottom, 0.6), AtVertex(kBottom)},
       {"Wrong position in arc for level arc intersection computation", "orgPtPos 1 and size 4"},
       kExitGeometry,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console.str("");
    const int levelArc = AddArc(kBottom, c.path.back().second.id, c.path);
    const ReebLoop loop = Loop(kBottom, {upArc, levelArc});
    ExpectFatal(
        [&] {
          Intersect(levelArc);
          Output(loop, true);
        },
        c.message, c.status);
    EXPECT_EQ(console.str(), c.warning);
  }
}

/// The octahedron as the Reeb graph sees it: heights along z.
class PointOnLevelSet : public OctahedronPaths {
 protected:
  void SetUp() override {
    OctahedronPaths::SetUp();
    for (int v = 0; v < 6; ++v) heights.push_back(P(v)[2]);
    graph = testing::UnbuiltReebGraph(&mesh(), heights, Vector3(0, 0, 1));
  }
  std::vector<double> heights;
  ReebGraph graph;
};

TEST_F(PointOnLevelSet, FindsTheHeightFromTheLowerEndUp) {
  // Top, (E1, E2) at height 0, (E1, B) at height -0.6, bottom.
  const int arc =
      AddArc(kBottom, kTop, {AtVertex(kTop), OnEdge(kE1, kE2, 0.5), OnEdge(kE1, kBottom, 0.6), AtVertex(kBottom)});
  const struct {
    double level;
    Vector3 point;
  } cases[] = {
      {-1, P(kBottom)},                 // the lower vertex
      {-0.6, paths[arc].points[2]},  // the last inner point
      {-0.8, {0.2, 0, -0.8}},           // on the last segment
      {-0.3, {0.7, 0, -0.3}},           // inside the crossed edge (E1, B)
      {0, P(kE1)},                      // an end of that edge
      {0.5, {0.25, 0.25, 0.5}},         // on the first segment
      {1, P(kTop)},                     // the upper vertex
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const Vector3 p = FindPointOnLevelSetIntersectingArc(graph, types[arc], paths[arc], c.level);
    EXPECT_NEAR(Norm(p - c.point), 0, 1e-6);
  }
  // Points placed against their types: the height is nowhere on the path.
  const int twisted = AddArc(kBottom, kTop,
                             {AtVertex(kTop),
                              {Vector3(0.05, 0.05, 0.9), {Edge(kE1, kE2), PointKind::kEdge}},
                              {Vector3(0.05, 0.05, -0.9), {Edge(kE1, kE2), PointKind::kEdge}},
                              AtVertex(kBottom)});
  ExpectFatal([&] { FindPointOnLevelSetIntersectingArc(graph, types[twisted], paths[twisted], 0.5); },
              {"can not find the point in this arc path"}, kExitInternal);
}

}  // namespace
}  // namespace loomik
