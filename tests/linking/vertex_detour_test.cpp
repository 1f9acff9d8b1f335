#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PolygonChecks.h"
#include "linking/VertexDetour.h"
#include "support/ExpectFatal.h"
#include "support/MeshFixtures.h"

namespace loomik {
namespace {

const Vector3 kUp(0, 0, 1);

/// The star of a vertex, flat in the plane z = 0: vertex 0 at the origin,
/// vertices 1 … 6 on a ring of radius 2 (counterclockwise from the x axis),
/// triangles (0, k, k + 1), and one more triangle (2, 1, 7) beyond the ring
/// edge (1, 2), whose edges (1, 7) and (2, 7) lie outside the star. All
/// normals are +z.
std::string FanOff() {
  std::ostringstream off;
  off.precision(17);
  off << "OFF\n8 7 0\n0 0 0\n";
  for (int k = 0; k < 6; ++k) off << 2 * std::cos(k * M_PI / 3) << ' ' << 2 * std::sin(k * M_PI / 3) << " 0\n";
  off << "2.3660254 1.3660254 0\n";
  for (int k = 1; k <= 6; ++k) off << "3 0 " << k << ' ' << k % 6 + 1 << '\n';
  off << "3 2 1 7\n";
  return off.str();
}

class FanDetour : public ::testing::Test {
 protected:
  void Load(float scale) {
    data = std::make_unique<testing::MeshData>();
    testing::ReadOffText(FanOff(), *data, scale);
    edgeArcPoints.assign(mesh().edges.size(), {});
  }
  void SetUp() override { Load(1.0f); }

  const Surface& mesh() const { return data->mesh; }
  Vector3 P(int v) const { return mesh().Position(v); }
  int Edge(int a, int b) const { return mesh().EdgeIndex(a, b).first; }
  /// The point at fraction t from a to b inside edge (a, b).
  PathNeighbour OnEdge(int a, int b, double t) const { return {{Edge(a, b), PointKind::kEdge}, (1 - t) * P(a) + t * P(b)}; }
  PathNeighbour AtVertex(int v) const { return {{v, PointKind::kVertex}, P(v)}; }

  std::vector<Vector3> Walk(double dir, const DetourNeighbours& nb, bool edgeCase) const {
    const VertexDetour detour(mesh(), selfPaths, objPaths, edgeArcPoints);
    std::vector<Vector3> out;
    if (edgeCase)
      detour.WalkAroundVertexToFaceAtEdge(dir, 0, nb, out);
    else
      detour.WalkAroundVertexToMakeIntersectionAtFace(dir, 0, nb, out);
    return out;
  }

  std::unique_ptr<testing::MeshData> data;
  std::vector<Polygon> selfPaths, objPaths;
  EdgeIntersections edgeArcPoints;
};

TEST_F(FanDetour, WalksFromTheArrivingEdgeTowardItsFirstEndAndLiftsWherePathsArePassed) {
  // In through ring edge (1, 2), out through (4, 5); the other loop in
  // through (2, 3) and out through (5, 6). The walk turns past vertex 1
  // (v0 of the arriving edge), so it passes the other loop's leaving edge.
  const PathNeighbour selfPre = OnEdge(1, 2, 0.5), self = OnEdge(4, 5, 0.5), obj = OnEdge(5, 6, 0.5);
  const DetourNeighbours nb{self, selfPre, obj, OnEdge(2, 3, 0.5)};
  for (const double dir : {1.0, -1.0}) {
    SCOPED_TRACE(dir);
    const Vector3 objMid = 0.5 * obj.pt, selfMid = 0.5 * self.pt;
    testing::ExpectSamePoints(Walk(dir, nb, false),
                              {0.5 * selfPre.pt, 0.5 * P(1), 0.5 * P(6),
                               objMid + dir * Norm(objMid) * kUp,  // beside the other loop, over it
                               0.5 * P(5), selfMid + dir * Norm(0.5 * P(5) - selfMid) * kUp});  // into the leaving edge
  }
}

TEST_F(FanDetour, SpokePointsBesideObjVerticesAreLifted) {
  // The other loop arrives from vertex 1 (an end of the arriving edge, so
  // the first point is lifted too) and leaves to vertex 6.
  const PathNeighbour selfPre = OnEdge(1, 2, 0.5), self = OnEdge(4, 5, 0.5);
  const DetourNeighbours nb{self, selfPre, AtVertex(6), AtVertex(1)};
  const Vector3 first = 0.5 * selfPre.pt, last = 0.5 * self.pt;
  // The face walk lifts beside an obj vertex by exactly 0.3 …
  testing::ExpectSamePoints(Walk(1, nb, false),
                            {first + Norm(first) * kUp, 0.3 * P(1) + 0.3 * kUp, 0.3 * P(6) + 0.3 * kUp, 0.5 * P(5),
                             last + Norm(0.5 * P(5) - last) * kUp});
  // … the edge-case walk (out through vertex 4) by 0.3 of the spoke, and
  // its first point by the full distance to the arriving neighbour.
  const DetourNeighbours toVertex{AtVertex(4), selfPre, AtVertex(6), AtVertex(1)};
  testing::ExpectSamePoints(Walk(-1, toVertex, true), {first - Norm(selfPre.pt) * kUp, 0.3 * P(1) - 0.6 * kUp,
                                                       0.3 * P(6) - 0.6 * kUp, 0.5 * P(5), 0.3 * P(4)});
}

TEST_F(FanDetour, NeighboursInOneTriangleNeedNoWalk) {
  const PathNeighbour other = OnEdge(4, 5, 0.5);
  const struct {
    const char* name;
    DetourNeighbours nb;
    bool edgeCase;
    std::vector<Vector3> expected;
  } cases[] = {
      {"both on one edge",
       {OnEdge(2, 3, 0.75), OnEdge(2, 3, 0.25), other, other},
       false,
       {0.5 * OnEdge(2, 3, 0.25).pt + Norm(0.5 * OnEdge(2, 3, 0.25).pt) * kUp,
        0.5 * OnEdge(2, 3, 0.75).pt + Norm(0.5 * OnEdge(2, 3, 0.75).pt) * kUp}},
      {"edge, then a vertex of its triangle",
       {AtVertex(2), OnEdge(1, 2, 0.5), other, other},
       true,
       {0.5 * OnEdge(1, 2, 0.5).pt + 0.5 * Norm(OnEdge(1, 2, 0.5).pt) * kUp, 0.3 * P(2)}},
      {"the same, the vertex an obj vertex",
       {AtVertex(2), OnEdge(1, 2, 0.5), AtVertex(2), other},
       true,
       {0.5 * OnEdge(1, 2, 0.5).pt + 0.5 * Norm(OnEdge(1, 2, 0.5).pt) * kUp, 0.3 * P(2) + 0.6 * kUp}},
      {"two vertices joined by an edge", {AtVertex(4), AtVertex(3), other, other}, true, {0.3 * P(3), 0.3 * P(4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ExpectSamePoints(Walk(1, c.nb, c.edgeCase), c.expected);
  }
}

TEST_F(FanDetour, SpokePointsStayNearerTheVertexThanEveryPathPointOnTheSpoke) {
  // Arc 0 crosses spoke (0, 3): its plain path at 0.6 of the spoke, its
  // offset path at 0.4.
  const int spoke = Edge(0, 3);
  selfPaths = {{{P(0), 0.6 * P(3), P(3)}}};
  objPaths = {{{P(0), 0.4 * P(3), P(3)}}};
  edgeArcPoints[spoke] = {{0, 1}};
  const VertexDetour detour(mesh(), selfPaths, objPaths, edgeArcPoints);
  Vector3 nearest;
  EXPECT_NEAR(detour.SmallestDistance(0, spoke, nearest), 0.8, 1e-6);
  EXPECT_NEAR(Norm(nearest - 0.4 * P(3)), 0, 1e-6);
  EXPECT_NEAR(detour.SmallestDistance(3, spoke, nearest), 0.8, 1e-6);
  EXPECT_NEAR(Norm(nearest - 0.6 * P(3)), 0, 1e-6);
  // A spoke without path points: its far end.
  EXPECT_NEAR(detour.SmallestDistance(0, Edge(0, 4), nearest), 2, 1e-6);
  EXPECT_NEAR(Norm(nearest - P(4)), 0, 1e-6);

  // The walk from (3, 4) to (2, 3) crosses that spoke first and puts its
  // point halfway to the offset point.
  const DetourNeighbours nb{OnEdge(2, 3, 0.5), OnEdge(3, 4, 0.5), OnEdge(5, 6, 0.5), OnEdge(5, 6, 0.5)};
  const std::vector<Vector3> out = Walk(1, nb, false);
  ASSERT_GE(out.size(), 2u);
  EXPECT_NEAR(Norm(out[1] - 0.2 * P(3)), 0, 1e-6);
}

TEST_F(FanDetour, NoPointIsLiftedMoreThanTheLimit) {
  Load(20.0f);  // ring radius 40: every lift would be longer than 5
  const PathNeighbour selfPre = OnEdge(1, 2, 0.5);
  for (const auto& [nb, edgeCase] :
       {std::pair{DetourNeighbours{OnEdge(4, 5, 0.5), selfPre, OnEdge(5, 6, 0.5), AtVertex(1)}, false},
        std::pair{DetourNeighbours{AtVertex(4), selfPre, AtVertex(6), AtVertex(1)}, true}}) {
    const std::vector<Vector3> out = Walk(-1, nb, edgeCase);
    double deepest = 0;
    for (const Vector3& p : out) deepest = std::min(deepest, p[2]);
    EXPECT_DOUBLE_EQ(deepest, -5.0);
  }
}

TEST_F(FanDetour, NeighboursOutsideTheStarAreFatal) {
  const PathNeighbour other = OnEdge(5, 6, 0.5);
  const struct {
    const char* name;
    DetourNeighbours nb;
    bool edgeCase;
    std::string message;
    int status;
  } cases[] = {
      {"in and out through one vertex",
       {AtVertex(3), AtVertex(3), other, other},
       true,
       "go and come on the same edge ",
       kExitVertexDetour},
      {"leaving edge outside the star",
       {OnEdge(2, 7, 0.5), OnEdge(3, 4, 0.5), other, other},
       false,
       "vertex detour around vertex 0 turned once around it without reaching the leaving neighbour",
       kExitInternal},
      {"leaving vertex not joined to the vertex",
       {AtVertex(7), OnEdge(3, 4, 0.5), other, other},
       true,
       "vertex detour around vertex 0: no mesh edge joins it to its neighbour 7",
       kExitInternal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ExpectFatal([&] { Walk(1, c.nb, c.edgeCase); }, {c.message}, c.status);
  }
}

}  // namespace
}  // namespace loomik
