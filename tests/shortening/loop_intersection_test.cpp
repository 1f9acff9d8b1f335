// Z2 intersection numbers of loops on a torus grid, against the count of
// their crossings: loops that cross once, that touch or share a path
// without crossing, that meet nowhere.

#include <gtest/gtest.h>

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
  const std::optional<std::vector<char>> cochain = CrossingCochain(EdgeLoop(y.begin(), y.end()), mesh);
  ASSERT_TRUE(cochain);
  EXPECT_EQ(OddIntersection(EdgeLoop(x.begin(), x.end()), *cochain), c.odd);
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

// Edges that are no single cycle give no cochain.
TEST(LoopIntersection, NeedsASingleCycle) {
  testing::MeshData data;
  testing::ReadOffText(testing::TorusOff(kSize, kSize), data);
  const EdgePath a = testing::ClosedWalkEdges(data.mesh, Along(0)), b = testing::ClosedWalkEdges(data.mesh, Along(6));
  EdgeLoop both(a.begin(), a.end());
  both.insert(b.begin(), b.end());
  EXPECT_FALSE(CrossingCochain(both, data.mesh));
  EXPECT_FALSE(CrossingCochain({}, data.mesh));
}

}  // namespace
}  // namespace loomik
