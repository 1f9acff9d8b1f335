#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "linking/LinkingPairFilters.h"
#include "reeb/ReebGraph.h"
#include "support/UnbuiltReebGraph.h"

namespace loomik {
namespace {

/// A loop over arcs 0 … n-1 (the nodes do not matter to the filters).
ReebLoop LoopOverArcs(int n) {
  ReebLoop loop;
  for (int a = 0; a < n; ++a) loop.arcs.push_back(a);
  return loop;
}

TEST(LinkingPairFilters, ArcsFartherThanTheMarginFromTheOtherLoopAreStraight) {
  const ReebLoop loop = LoopOverArcs(5);
  const std::vector<HeightRange> ranges = {{-20, -10}, {0, 10}, {16, 20}, {15.5, 30}, {-40, -8.5}};
  // Below by more than 5; overlapping; above by more than 5; above by
  // exactly 5 (kept); below by exactly 5 (kept).
  EXPECT_EQ(StraightFlags(loop, ranges, {-3.5, 10.5}), (std::vector<bool>{true, false, true, false, false}));

  // Ranges over a loop keep their sign: all heights negative give a
  // negative maximum.
  EXPECT_EQ(LoopHeightRange(LoopOverArcs(2), {{-20, -10}, {-30, -15}}), HeightRange(-30, -10));
  EXPECT_EQ(Truncated({-3.7, 10.7}), HeightRange(-3, 10));

  // An offset path is measured over as many points as the plain path has;
  // an arc without a path gets (0, 0).
  const Vector3 up(0, 0, 1);
  const std::vector<Polygon> plain = {{{{0, 0, 4}, {0, 0, 2}}}, {}};
  const std::vector<Polygon> offset = {{{{0, 0, 5}, {0, 0, 3}, {0, 0, 100}}}, {}};
  EXPECT_EQ(ArcHeightRanges(offset, plain, up), (std::vector<HeightRange>{{3, 5}, {0, 0}}));
}

TEST(LinkingPairFilters, PairingsWhoseSpansTouchOverlap) {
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
