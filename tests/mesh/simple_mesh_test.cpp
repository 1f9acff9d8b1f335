/*
 * Checks the queries of Surface and the navigation helpers by hand-counted ids on a mesh of two
 * triangles, which the fixture reads anew for every test. The expected numbers rest on the edge
 * ids listed at the fixture. Vertex sorting is tested on a bare MeshTriangle without a mesh.
 */
#include <gtest/gtest.h>

#include "mesh/MeshNavigation.h"
#include "mesh/Surface.h"
#include "support/MeshFixtures.h"

namespace loomik {
namespace {

// Two triangles sharing edge (1, 2), read through the OFF reader:
//   triangle 0 = (0, 1, 2): edges 0 = (0,1), 1 = (1,2), 2 = (0,2)
//   triangle 1 = (1, 3, 2): edges 1 = (1,2), 3 = (2,3), 4 = (1,3)
class TwoTriangles : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ReadOffText("OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 1 3 2\n", data, 1.0f);
  }
  // Must stay before mesh, which is a reference into it; SetUp fills data later and the tests see
  // the result through that reference.
  testing::MeshData data;
  const Surface& mesh = data.mesh;
};

TEST_F(TwoTriangles, Queries) {
  ASSERT_EQ(mesh.edges.size(), 5u);
  EXPECT_TRUE(mesh.EdgeOnTriangle(1, 0));
  EXPECT_TRUE(mesh.EdgeOnTriangle(1, 1));
  EXPECT_FALSE(mesh.EdgeOnTriangle(0, 1));

  EXPECT_EQ(mesh.EdgeIndex(2, 3), std::make_pair(3, true));
  EXPECT_EQ(mesh.EdgeIndex(3, 2), std::make_pair(3, true));
  // A missing edge gives id 0, which is also a valid edge, so callers have to look at the flag.
  EXPECT_EQ(mesh.EdgeIndex(0, 3), std::make_pair(0, false));
}

TEST_F(TwoTriangles, Navigation) {
  const auto& E = mesh.edges;
  EXPECT_TRUE(HasEnd(E[3], 2));
  EXPECT_FALSE(HasEnd(E[3], 1));
  EXPECT_EQ(OtherEnd(E[3], 2), 3);
  EXPECT_EQ(OtherEnd(E[3], 3), 2);
  EXPECT_EQ(SharedVertex(E[1], E[3]), 2);  // (1,2) and (2,3)
  EXPECT_EQ(SharedVertex(E[3], E[4]), 3);  // (2,3) and (1,3)
  EXPECT_EQ(SharedVertex(E[0], E[4]), 1);  // (0,1) and (1,3)

  EXPECT_TRUE(HasCorner(mesh.triangles[1], 3));
  EXPECT_FALSE(HasCorner(mesh.triangles[0], 3));
  EXPECT_EQ(TriangleAcross(mesh, 1, 0), 1);
  EXPECT_EQ(TriangleAcross(mesh, 1, 1), 0);
  EXPECT_EQ(TriangleAcross(mesh, 0, 0), -1);  // boundary edge
  EXPECT_EQ(TriangleEdge(mesh, 1, 3, 1), 4);
  EXPECT_EQ(TriangleEdge(mesh, 1, 2, 1), 1);
  EXPECT_EQ(TriangleEdge(mesh, 0, 0, 3), -1);  // 3 is no corner of triangle 0
  EXPECT_EQ(TriangleWithVertex(mesh, 1, 3), 1);
  EXPECT_EQ(TriangleWithVertex(mesh, 1, 0), 0);
  // Edge 0 lies on triangle 0 alone, and vertex 3 is no corner of that one.
  EXPECT_EQ(TriangleWithVertex(mesh, 0, 3), -1);
  EXPECT_EQ(TriangleWithEdge(mesh, 1, 4), 1);
  EXPECT_EQ(TriangleWithEdge(mesh, 1, 2), 0);
  EXPECT_EQ(TriangleWithEdge(mesh, 0, 3), -1);
}

TEST_F(TwoTriangles, PositionsAndFloatDifferences) {
  EXPECT_EQ(mesh.Position(3), Vector3(1, 1, 0));
  EXPECT_EQ(mesh.Difference(3, 0), Vector3(1, 1, 0));
}

TEST(SimpleMeshTriangle, SortVertices) {
  const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& o : orders) {
    MeshTriangle t;
    t.v0 = 10 * o[0];
    t.v1 = 10 * o[1];
    t.v2 = 10 * o[2];
    t.SortVertices();
    EXPECT_EQ(t.v0, 0);
    EXPECT_EQ(t.v1, 10);
    EXPECT_EQ(t.v2, 20);
    // No edge id was set, so -1 is the initial value and sorting leaves it alone.
    EXPECT_EQ(t.e01, -1);
  }
}

}  // namespace
}  // namespace loomik
