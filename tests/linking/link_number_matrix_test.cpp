/*
 * Checks that PairingsOverlap treats height spans as closed intervals and answers alike in either
 * argument order.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "linking/LinkingPairFilters.h"
#include "reeb/ReebGraph.h"
#include "support/UnbuiltReebGraph.h"

namespace loomik {
namespace {

TEST(LinkingPairFilters, PairingsWhoseSpansTouchOverlap) {
  // Node i has height i, so {2, 0} spans heights 0 to 2.
  const std::vector<double> heights = {0, 1, 2, 3, 4};
  const ReebGraph graph = testing::UnbuiltReebGraph(nullptr, heights);
  // (highest node, lowest node)
  EXPECT_TRUE(PairingsOverlap(graph, {2, 0}, {4, 1}));
  EXPECT_TRUE(PairingsOverlap(graph, {2, 0}, {4, 2}));  // touching at height 2
  EXPECT_TRUE(PairingsOverlap(graph, {4, 2}, {2, 0}));
  EXPECT_FALSE(PairingsOverlap(graph, {1, 0}, {4, 2}));
  EXPECT_FALSE(PairingsOverlap(graph, {4, 2}, {1, 0}));
}

}  // namespace
}  // namespace loomik
