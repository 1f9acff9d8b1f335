// Z2 intersection numbers of loops on a torus grid, against the count of
// their crossings: loops that cross once, that touch or share a path
// without crossing, that meet nowhere; and the length a loop needs to cross
// one of them oddly.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shortening/LoopIntersection.h"
#include "support/LoopChecks.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

constexpr int kSize = 12;  // vertices along and around the tube

/// Vertex (i, j) of the grid: ring i along the tube, j around it.
int Id(int i, int j) { return kSize * ((i + kSize) % kSize) + (j + kSize) % kSize; }

std::vector<int> Along(int j) {
  std::vector<int> walk;
  for (int i = 0; i < kSize; ++i) walk.push_back(Id(i, j));
  return walk;
}
std::vector<int> Around(int i) {
  std::vector<int> walk;
  for (int j = 0; j < kSize; ++j) walk.push_back(Id(i, j));
  return walk;
}
std::vector<int> Diagonal(int shift) {
  std::vector<int> walk;
  for (int k = 0; k < kSize; ++k) walk.push_back(Id(k, k + shift));
  return walk;
}
/// The cycle round vertex (i, j) through its six neighbours: it bounds.
std::vector<int> Link(int i, int j) {
  return {Id(i + 1, j), Id(i + 1, j + 1), Id(i, j + 1), Id(i - 1, j), Id(i - 1, j - 1), Id(i, j - 1)};
}

struct IntersectionCase {
  const char* name;
  std::vector<int> x, y;
  bool odd;
};
void PrintTo(const IntersectionCase& c, std::ostream* os) { *os << c.name; }

class LoopIntersection : public ::testing::TestWithParam<IntersectionCase> {};

TEST_P(LoopIntersection, CountsCrossingsModuloTwo) {
  const IntersectionCase& c = GetParam();
  testing::MeshData data;
  testing::ReadOffText(testing::TorusOff(kSize, kSize), data);
  const Surface& mesh = data.mesh;
  const EdgePath x = testing::ClosedWalkEdges(mesh, c.x), y = testing::ClosedWalkEdges(mesh, c.y);
  const std::optional<LoopSides> sides = SidesOf(EdgeLoop(y.begin(), y.end()), mesh);
  ASSERT_TRUE(sides);
  const EdgeLoop xEdges(x.begin(), x.end());
  std::size_t crossed = 0;
  for (int e : sides->cochain) crossed += xEdges.count(e);
  EXPECT_EQ(crossed % 2 == 1, c.odd);
}

INSTANTIATE_TEST_SUITE_P(
    TorusGrid, LoopIntersection,
    ::testing::Values(IntersectionCase{"along_around", Along(0), Around(0), true},
                      IntersectionCase{"around_along", Around(3), Along(5), true},
                      IntersectionCase{"parallel", Along(0), Along(6), false},
                      IntersectionCase{"itself", Along(2), Along(2), false},
                      // Through a vertex of the other loop, one edge on each side.
                      IntersectionCase{"diagonal_along", Diagonal(0), Along(0), true},
                      IntersectionCase{"diagonal_around", Around(4), Diagonal(0), true},
                      IntersectionCase{"diagonals", Diagonal(0), Diagonal(6), false},
                      // Sharing an edge, then leaving on the side it came from.
                      IntersectionCase{"link_sharing_edge", Link(1, 0), Around(0), false},
                      IntersectionCase{"around_sharing_edge", Around(0), Link(1, 0), false},
                      // Touching at two vertices.
                      IntersectionCase{"link_touching", Link(1, 0), Along(0), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Edges that are no single cycle have no sides.
TEST(LoopIntersection, NeedsASingleCycle) {
  testing::MeshData data;
  testing::ReadOffText(testing::TorusOff(kSize, kSize), data);
  const EdgePath a = testing::ClosedWalkEdges(data.mesh, Along(0)), b = testing::ClosedWalkEdges(data.mesh, Along(6));
  EdgeLoop both(a.begin(), a.end());
  both.insert(b.begin(), b.end());
  EXPECT_FALSE(SidesOf(both, data.mesh));
  EXPECT_FALSE(SidesOf({}, data.mesh));
}

// On the torus of radii 1 and 0.4, a walk crossing a ring along the tube
// goes round the tube (12 edges of the tube's circle at least), one crossing
// a ring around it goes round the hole (12 edges of the inner equator at
// least); nothing crosses the bounding cycle round a vertex oddly.
TEST(LoopIntersection, CrossingLengthIsTheShortestWayFromSideToSide) {
  testing::MeshData data;
  testing::ReadOffText(testing::TorusOff(kSize, kSize), data);
  const Surface& mesh = data.mesh;
  std::vector<float> weights;
  for (const MeshEdge& edge : mesh.edges) weights.push_back(float(Norm(mesh.Difference(edge.v0, edge.v1)) / 10000));
  const double chord = 2 * std::sin(std::acos(-1.0) / kSize);
  const float bound = 100;
  CrossingSearch search(mesh, weights);
  struct Case {
    std::vector<int> loop;
    double length;
  };
  for (const Case& c : {Case{Along(0), kSize * chord * 0.4}, Case{Along(7), kSize * chord * 0.4},
                        Case{Around(5), kSize * chord * 0.6}, Case{Link(1, 0), bound}}) {
    const EdgePath edges = testing::ClosedWalkEdges(mesh, c.loop);
    const EdgeLoop loop(edges.begin(), edges.end());
    const std::optional<LoopSides> sides = SidesOf(loop, mesh);
    ASSERT_TRUE(sides);
    EXPECT_NEAR(search.Across(loop, *sides, bound).length, c.length, 1e-5);
  }
}

}  // namespace
}  // namespace loomik
