#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "output/LoopWalk.h"
#include "support/ExpectFatal.h"

namespace loomik {
namespace {

/// A mesh of edges only, edge k joining ends[k]: the travel order reads
/// nothing else.
Surface EdgeMesh(const std::vector<std::pair<int, int>>& ends) {
  Surface mesh;
  for (const auto& [a, b] : ends) {
    MeshEdge edge;
    edge.v0 = a;
    edge.v1 = b;
    mesh.edges.push_back(edge);
  }
  return mesh;
}

struct WalkCase {
  const char* name;
  std::vector<std::pair<int, int>> edges;  ///< edge k joins edges[k]
  EdgeLoop loop;
  std::vector<int> walk;  ///< expected travel order; empty: no closed walk
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class TravelOrder : public ::testing::TestWithParam<WalkCase> {};

// From the smallest vertex along the smallest unused edge id; a cycle left
// behind where the walk first came back is spliced in at its vertex. Every
// walk found closes and takes each edge of the loop exactly once.
TEST_P(TravelOrder, EulerCircuitFromTheSmallestVertex) {
  const WalkCase& c = GetParam();
  const Surface mesh = EdgeMesh(c.edges);
  const std::vector<int> walk = LoopTravelOrder(c.loop, mesh);
  EXPECT_EQ(walk, c.walk);
  std::multiset<int> taken;
  for (std::size_t k = 0; k < walk.size(); ++k) {
    const std::pair<int, int> step = std::minmax(walk[k], walk[(k + 1) % walk.size()]);
    for (std::size_t e = 0; e < c.edges.size(); ++e)
      if (std::pair<int, int>(std::minmax(c.edges[e].first, c.edges[e].second)) == step) taken.insert(int(e));
  }
  if (!walk.empty()) {
    EXPECT_EQ(taken, std::multiset<int>(c.loop.begin(), c.loop.end()));
  }
}

const std::vector<std::pair<int, int>> kEight = {{0, 1}, {1, 2}, {0, 2}, {1, 3}, {3, 4}, {1, 4}};

INSTANTIATE_TEST_SUITE_P(
    Loops, TravelOrder,
    ::testing::Values(
        // Edge 3 belongs to the mesh, not to the loop.
        WalkCase{"triangle", {{0, 1}, {1, 2}, {0, 2}, {2, 3}}, {0, 1, 2}, {0, 1, 2}},
        WalkCase{"triangle_other_way", {{0, 2}, {1, 2}, {0, 1}}, {0, 1, 2}, {0, 2, 1}},
        WalkCase{"square_not_at_vertex_0", {{5, 6}, {6, 7}, {7, 8}, {5, 8}}, {0, 1, 2, 3}, {5, 6, 7, 8}},
        WalkCase{"eight_through_the_start", {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {3, 4}, {0, 4}},
                 {0, 1, 2, 3, 4, 5}, {0, 1, 2, 0, 3, 4}},
        // At vertex 1 the walk goes on to 2 and comes back to 0 with 1-3-4
        // left, which is spliced in at 1.
        WalkCase{"eight_spliced", kEight, {0, 1, 2, 3, 4, 5}, {0, 1, 3, 4, 1, 2}},
        WalkCase{"empty", kEight, {}, {}},
        WalkCase{"open_path", kEight, {0, 1}, {}},
        WalkCase{"cycle_with_a_stem", kEight, {0, 1, 2, 3}, {}},
        WalkCase{"two_cycles_apart", {{0, 1}, {1, 2}, {0, 2}, {3, 4}, {4, 5}, {3, 5}}, {0, 1, 2, 3, 4, 5}, {}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// Every result is checked before it is written: the first loop, handle loops
// first, that is not one closed walk stops the run with status 6.
TEST(ClosedWalks, FirstLoopThatFallsApartIsNamed) {
  const Surface mesh = EdgeMesh({{0, 1}, {1, 2}, {0, 2}, {3, 4}, {4, 5}, {3, 5}});
  const EdgeLoop triangle{0, 1, 2}, other{3, 4, 5}, both{0, 1, 2, 3, 4, 5};
  EXPECT_NO_THROW(CheckClosedWalks({triangle}, {other, triangle}, mesh));
  testing::ExpectFatal([&] { CheckClosedWalks({triangle}, {other, both}, mesh); },
                       {"ERROR: tunnel loop 1 is not one closed walk"}, kExitInternal);
  testing::ExpectFatal([&] { CheckClosedWalks({triangle, {0, 1}}, {both}, mesh); },
                       {"ERROR: handle loop 1 is not one closed walk"}, kExitInternal);
}

}  // namespace
}  // namespace loomik
