#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "mesh/HeightDirection.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

/// The direction after `count` draws from the generator seeded with `seed`.
Vector3 NthDraw(unsigned seed, int count) {
  SeededRandom random(seed);
  Vector3 d;
  for (int i = 0; i < count; ++i) d = DrawRandomDirection(random);
  return d;
}

/// |cos| of the angle between direction d and P(a) - P(b).
double AbsCosine(const Surface& m, int a, int b, const Vector3& d) {
  Vector3 w = m.Difference(a, b);
  Unitize(w);
  return std::fabs(w * d);
}

// Seeds keep drawing the directions they drew from the C library's rand(),
// including 0 (taken as 1) and seeds above 2^31 (taken as negative words).
TEST(SeededRandom, GivesTheSequenceOfRand) {
  for (unsigned seed : {0u, 1u, 2u, 12345u, 2147483648u, 4000000000u}) {
    SeededRandom random(seed);
    std::srand(seed);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(random.Next(), std::rand()) << "seed " << seed << ", draw " << i;
  }
}

TEST(RandomUniqueDirection, NoEdgeOrDiagonalIsLevelOnAClosedMesh) {
  testing::MeshData d;
  testing::ReadOffFile(testing::ExampleMesh("eight.off"), d);
  const Surface& m = d.mesh;
  for (unsigned seed : {1u, 2u, 12345u}) {
    Vector3 dir;
    RandomUniqueDirection(m, dir, seed);
    EXPECT_NEAR(Norm(dir), 1.0, 1e-12);
    EXPECT_GE(dir[2], 0.0);
    EXPECT_EQ(dir, NthDraw(seed, 1)) << "a generic mesh passes at the first draw";
    for (const MeshEdge& e : m.edges) {
      EXPECT_GE(AbsCosine(m, e.v0, e.v1, dir), 1e-7);
      const int opp[2] = {m.triangles[e.adjTriangles[0]].v0 + m.triangles[e.adjTriangles[0]].v1 +
                              m.triangles[e.adjTriangles[0]].v2 - e.v0 - e.v1,
                          m.triangles[e.adjTriangles[1]].v0 + m.triangles[e.adjTriangles[1]].v1 +
                              m.triangles[e.adjTriangles[1]].v2 - e.v0 - e.v1};
      EXPECT_GE(AbsCosine(m, opp[0], opp[1], dir), 1e-7);
    }
    const std::vector<double> h = VertexHeights(m, dir);
    for (const MeshEdge& e : m.edges) EXPECT_NE(h[e.v0], h[e.v1]);
  }
}

TEST(RandomUniqueDirection, SameSeedSameDirection) {
  testing::MeshData d;
  testing::ReadOffText(testing::TorusOff(12, 8), d);
  Vector3 a, b, c;
  RandomUniqueDirection(d.mesh, a, 7);
  RandomUniqueDirection(d.mesh, b, 7);
  RandomUniqueDirection(d.mesh, c, 8);
  EXPECT_EQ(a.elt[0], b.elt[0]);
  EXPECT_EQ(a.elt[1], b.elt[1]);
  EXPECT_EQ(a.elt[2], b.elt[2]);
  EXPECT_NE(a, c);
}

TEST(RandomUniqueDirection, NoDrawPassesWhenAnEdgeHasNoDiagonal) {
  // An edge without exactly two triangles (non-manifold, or on a boundary)
  // has no diagonal: every draw fails and the 2001st is used. Likewise a
  // zero-length edge.
  const std::string texts[] = {
      "OFF\n5 3 0\n0 0 0\n1 0 0\n0 1 0\n0 -1 0.5\n0.3 0.2 1\n3 0 1 2\n3 1 0 3\n3 0 1 4\n",
      "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
      "OFF\n4 2 0\n0 0 0\n0 0 0\n0 1 0\n1 0 0\n3 0 1 2\n3 0 3 1\n",
  };
  for (const std::string& text : texts) {
    testing::MeshData d;
    testing::ReadOffText(text, d);
    Vector3 dir;
    RandomUniqueDirection(d.mesh, dir, 99);
    const Vector3 last = NthDraw(99, 2001);
    EXPECT_EQ(dir.elt[0], last.elt[0]);
    EXPECT_EQ(dir.elt[2], last.elt[2]);
  }
}

TEST(RandomUniqueDirection, AMeshWithoutEdgesTakesTheFirstDraw) {
  Surface m;
  m.vertices.resize(2);
  Vector3 dir;
  RandomUniqueDirection(m, dir, 5);
  EXPECT_EQ(dir, NthDraw(5, 1));
  EXPECT_GE(dir[2], 0.0);
}

TEST(VertexHeights, DotProductOfTheStoredPosition) {
  testing::MeshData d;
  testing::ReadOffText("OFF\n3 1 0\n1.5 -2 0.25\n0.1 0.2 0.3\n0 1 0\n3 0 1 2\n", d);
  const Vector3 dir(0.6, 0, 0.8);
  const std::vector<double> h = VertexHeights(d.mesh, dir);
  ASSERT_EQ(h.size(), 3u);
  EXPECT_DOUBLE_EQ(h[0], 15000 * 0.6 + 2500 * 0.8);
  EXPECT_EQ(h[1], (double(d.mesh.vertices[1].x) * 0.6 + double(d.mesh.vertices[1].y) * 0.0) +
                      double(d.mesh.vertices[1].z) * 0.8);
}

}  // namespace
}  // namespace loomik
