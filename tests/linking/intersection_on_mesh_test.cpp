#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/FatalError.h"
#include "support/ExpectFatal.h"
#include "linking/IntersectionOnMesh.h"
#include "support/MeshFixtures.h"

namespace loomik {
namespace {

/// An end point of a step: its type and position.
struct End {
  PointType type;
  Vector3 pos;
};

/// Expected result of one query.
struct Expect {
  bool hit = false;
  Vector3 point;
  PointType where{0, PointKind::kVertex};
  int ab = 0, cd = 0;
};

struct StepCase {
  std::string name;
  End A, B, C, D;
  Expect expect;
};

// A 3 x 3 grid of vertices in the plane z = 0, vertex 3 * row + col at
// (col, row, 0), each cell split along its rising diagonal:
//
//   6 --- 7 --- 8          triangles: 0 = (0,1,4)  1 = (0,4,3)
//   |  5/ |  7/ |                     2 = (1,2,5)  3 = (1,5,4)
//   | / 4 | / 6 |                     4 = (3,4,7)  5 = (3,7,6)
//   3 --- 4 --- 5                     6 = (4,5,8)  7 = (4,8,7)
//   |  1/ |  3/ |
//   | / 0 | / 2 |
//   0 --- 1 --- 2
class StepsOnGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ReadOffText(
        "OFF\n9 8 0\n"
        "0 0 0\n1 0 0\n2 0 0\n0 1 0\n1 1 0\n2 1 0\n0 2 0\n1 2 0\n2 2 0\n"
        "3 0 1 4\n3 0 4 3\n3 1 2 5\n3 1 5 4\n3 3 4 7\n3 3 7 6\n3 4 5 8\n3 4 8 7\n",
        data, 1.0f);
    ASSERT_EQ(mesh().triangles.size(), 8u);
  }
  const Surface& mesh() const { return data.mesh; }

  int Edge(int a, int b) const { return mesh().EdgeIndex(a, b).first; }
  End V(int v) const { return {{v, PointKind::kVertex}, mesh().Position(v)}; }
  /// The point at fraction t from a to b inside edge (a, b).
  End E(int a, int b, double t) const {
    return {{Edge(a, b), PointKind::kEdge}, (1 - t) * mesh().Position(a) + t * mesh().Position(b)};
  }
  Expect HitAt(const Vector3& p, PointType where, int ab, int cd) const {
    return {true, p, where, ab, cd};
  }
  PointType OnEdge(int a, int b) const { return {Edge(a, b), PointKind::kEdge}; }

  /// Runs one query the way the level-cycle search does.
  StepMeeting Run(const StepCase& c) const {
    return MeetingOfSteps(mesh(), {c.A.type, c.B.type, c.A.pos, c.B.pos}, {c.C.type, c.D.type, c.C.pos, c.D.pos});
  }

  testing::MeshData data;
};

TEST_F(StepsOnGrid, EveryArrangementOfVertexAndEdgePoints) {
  const Vector3 centroid0(2.0 / 3, 1.0 / 3, 0), centroid3(4.0 / 3, 2.0 / 3, 0);
  const std::vector<StepCase> cases = {
      // All four vertices.
      {"shared vertex A = D", V(4), V(5), V(1), V(4), HitAt(V(4).pos, {4, PointKind::kVertex}, 1, 2)},
      {"same edge both ways: reported at A", V(4), V(5), V(5), V(4), HitAt(V(4).pos, {4, PointKind::kVertex}, 1, 2)},
      {"shared vertex B = C", V(0), V(4), V(4), V(8), HitAt(V(4).pos, {4, PointKind::kVertex}, 2, 1)},
      {"no shared vertex", V(0), V(1), V(4), V(5), {}},
      // One edge point.
      {"A inside edge CD", E(3, 4, 0.5), V(0), V(3), V(4), HitAt(E(3, 4, 0.5).pos, OnEdge(3, 4), 1, 0)},
      {"B inside an edge, A = D", V(4), E(1, 5, 0.5), V(5), V(4), HitAt(V(4).pos, {4, PointKind::kVertex}, 1, 2)},
      {"C inside edge AB", V(0), V(1), E(0, 1, 0.25), V(4), HitAt(E(0, 1, 0.25).pos, OnEdge(0, 1), 0, 1)},
      {"D inside an edge, C = B", V(0), V(4), V(4), E(5, 8, 0.5), HitAt(V(4).pos, {4, PointKind::kVertex}, 2, 1)},
      {"D inside another edge", V(0), V(1), V(3), E(3, 4, 0.5), {}},
      // Two edge points.
      {"A, B inside edges, B inside edge CD", E(1, 5, 0.5), E(1, 2, 0.5), V(1), V(2),
       HitAt(E(1, 2, 0.5).pos, OnEdge(1, 2), 2, 0)},
      {"C, D inside edges, D inside edge AB", V(3), V(4), E(0, 4, 0.5), E(3, 4, 0.5),
       HitAt(E(3, 4, 0.5).pos, OnEdge(3, 4), 0, 2)},
      {"A, C inside edges, B = D", E(0, 1, 0.5), V(4), E(5, 8, 0.5), V(4), HitAt(V(4).pos, {4, PointKind::kVertex}, 2, 2)},
      {"A, D inside edges, A = D", E(3, 4, 0.5), V(0), V(7), E(3, 4, 0.5),
       HitAt(E(3, 4, 0.5).pos, OnEdge(3, 4), 1, 2)},
      {"A, D on one edge, far apart", E(3, 4, 0.5), V(0), V(7), E(3, 4, 0.8), {}},
      {"B, C inside edges, medians of triangle 0", V(0), E(1, 4, 0.5), E(0, 4, 0.5), V(1),
       HitAt(centroid0, {0, PointKind::kTriangle}, 0, 0)},
      {"B, D inside edges, medians of triangle 3", V(5), E(1, 4, 0.5), V(1), E(4, 5, 0.5),
       HitAt(centroid3, {3, PointKind::kTriangle}, 0, 0)},
      {"B, D inside edges, different triangles", V(0), E(1, 4, 0.5), V(8), E(4, 5, 0.5), {}},
      // An edge with one triangle only, and a vertex on neither of them.
      {"B, D inside edges, steps not in any triangle", V(0), E(1, 2, 0.5), V(3), E(5, 8, 0.5), {}},
      // Three edge points.
      {"all but A, B = D", V(0), E(1, 4, 0.5), E(0, 1, 0.5), E(1, 4, 0.5),
       HitAt(E(1, 4, 0.5).pos, OnEdge(1, 4), 2, 2)},
      {"all but B, A = C", E(1, 4, 0.5), V(0), E(1, 4, 0.5), E(0, 1, 0.5),
       HitAt(E(1, 4, 0.5).pos, OnEdge(1, 4), 1, 1)},
      {"all but C, AB cuts the corner at C", E(0, 1, 0.5), E(0, 4, 0.5), V(0), E(1, 4, 0.5),
       HitAt({0.5, 0.25, 0}, {0, PointKind::kTriangle}, 0, 0)},
      {"all but C, B beyond CD's end on B's edge", E(0, 1, 0.5), E(1, 4, 0.25), V(4),
       E(0, 1, 0.25), {}},
      {"all but D, C = A", E(0, 1, 0.5), E(0, 4, 0.5), E(0, 1, 0.5), V(4),
       HitAt(E(0, 1, 0.5).pos, OnEdge(0, 1), 1, 1)},
      // Four edge points.
      {"corners 0 and 1 cut, ends interleaved", E(0, 1, 0.7), E(0, 4, 0.5), E(0, 1, 0.3),
       E(1, 4, 0.5), HitAt({0.7 - 0.2 * 4 / 9, 0.5 * 4 / 9, 0}, {0, PointKind::kTriangle}, 0, 0)},
      {"corners 0 and 1 cut, apart", E(0, 1, 0.2), E(0, 4, 0.5), E(0, 1, 0.3), E(1, 4, 0.5), {}},
      {"corner 0 cut twice, crossing", E(0, 1, 0.3), E(0, 4, 0.7), E(0, 1, 0.6), E(0, 4, 0.2),
       HitAt({0.3 + 0.4 / 6, 0.7 / 6, 0}, {0, PointKind::kTriangle}, 0, 0)},
      {"corner 0 cut twice, nested", E(0, 1, 0.3), E(0, 4, 0.2), E(0, 1, 0.6), E(0, 4, 0.7), {}},
      {"D = B", E(0, 1, 0.7), E(0, 4, 0.5), E(1, 4, 0.5), E(0, 4, 0.5),
       HitAt(E(0, 4, 0.5).pos, OnEdge(0, 4), 2, 2)},
      // Edge points within 1e-6 of each other are the same point.
      {"A and C 5e-7 apart", E(0, 1, 0.5), E(0, 4, 0.5),
       {OnEdge(0, 1), E(0, 1, 0.5).pos + Vector3(5e-7, 0, 0)}, E(0, 4, 0.75),
       HitAt(E(0, 1, 0.5).pos, OnEdge(0, 1), 1, 1)},
      {"A and C 2e-6 apart", E(0, 1, 0.5), E(0, 4, 0.5),
       {OnEdge(0, 1), E(0, 1, 0.5).pos + Vector3(2e-6, 0, 0)}, E(0, 4, 0.75), {}},
  };

  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    const StepMeeting q = Run(c);
    EXPECT_EQ(q.meet, c.expect.hit);
    EXPECT_EQ(q.abEnd, c.expect.ab);
    EXPECT_EQ(q.cdEnd, c.expect.cd);
    if (!c.expect.hit) continue;
    EXPECT_EQ(q.where, c.expect.where);
    EXPECT_NEAR(Norm(q.point - c.expect.point), 0, 1e-12);
  }
}

TEST_F(StepsOnGrid, InconsistentStepsAreFatal) {
  const struct {
    StepCase steps;
    const char* message;
    int status;
  } cases[] = {
      // A and B are not neighbours, so AB cannot hold D's edge.
      {{"vertices without an edge", V(0), V(8), V(3), E(4, 5, 0.5), {}}, "AB is not an edge ", 6},
      // AB from corner 0 to the opposite side of triangle 0, CD cutting
      // corner 0, but placed (wrongly) parallel to AB.
      {{"parallel lines", V(0), E(1, 4, 0.5), {OnEdge(0, 1), {0.5, 0, 0}}, {OnEdge(0, 4), {1.5, 0.5, 0}}, {}},
       "ERROR IN 3D LINES INTERSECTION COMPUTATION", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps.name);
    testing::ExpectFatal([&] { Run(c.steps); }, {c.message}, c.status);
  }
}

TEST(LineIntersection, OnlyTheParameterOnABIsChecked) {
  const Vector3 A(0, 0, 0), B(2, 0, 0), C(1, -1, 0), D(1, -3, 0), Far(5, -1, 0), FarD(5, 1, 0);
  EXPECT_EQ(LineMeetingOnSegment(A, B, C, D), Vector3(1, 0, 0));  // meets CD's line beyond D
  EXPECT_THROW(LineMeetingOnSegment(A, B, Far, FarD), FatalError);  // outside AB
}

}  // namespace
}  // namespace loomik
