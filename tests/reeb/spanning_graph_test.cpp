/*
 * Checks SpanningGraph's arc sorting, spanning-tree split and tree queries on small graphs whose
 * results can be worked out by hand. Arcs are followed by their ids, which tell equal weights
 * apart. The sorting tests pin the order of ties because KruskalAlg's choice between equal arcs
 * depends on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/FatalError.h"
#include "reeb/SpanningGraph.h"
#include "support/ExpectFatal.h"

namespace loomik {
namespace {

std::vector<int> ArcOrder(const SpanningGraph& g) {
  std::vector<int> ids;
  for (const WeightedArc& w : g.edgeWeights) ids.push_back(w.second.first);
  return ids;
}

TEST(SortEdges, EqualWeightsFollowTheHeapSort) {
  // Worked by hand: four equal weights inserted as arcs 0..3 come out 1, 3, 0, 2.
  SpanningGraph g;
  g.InitNodes(2);
  for (int k = 0; k < 4; ++k) g.AddEdgeW(0, 1, k, 5.0f);
  // With a sift that carries the hole down to a leaf and takes the right child on ties, building
  // the heap gives 2, 3, 0, 1. The removals then give 0, 3, 1, 2, next 3, 1, 0, 2 and finally 1,
  // 3, 0, 2.
  g.SortEdges();
  EXPECT_EQ(ArcOrder(g), (std::vector<int>{1, 3, 0, 2}));
}

TEST(SortEdges, SortsByWeightAndMatchesAReferenceHeapSort) {
  std::mt19937 random(3);
  for (int size : {0, 1, 2, 3, 7, 16, 33}) {
    SpanningGraph g;
    g.InitNodes(1);
    // Only four weights are possible, so sizes 7, 16 and 33 are sure to contain ties.
    for (int k = 0; k < size; ++k) g.AddEdgeW(0, 0, k, float(random() % 4));
    std::vector<WeightedArc> reference = g.edgeWeights;
    g.SortEdges();
    EXPECT_TRUE(std::is_sorted(g.edgeWeights.begin(), g.edgeWeights.end(),
                               [](const WeightedArc& a, const WeightedArc& b) { return a.first < b.first; }));
    // The standard library's heap sort follows the same sift procedure here.
    auto less = [](const WeightedArc& a, const WeightedArc& b) { return a.first < b.first; };
    std::make_heap(reference.begin(), reference.end(), less);
    std::sort_heap(reference.begin(), reference.end(), less);
    EXPECT_EQ(g.edgeWeights, reference) << "size " << size;
  }
}

// The simplified graph of a torus standing upright: minimum 0, up-fork 1,
// down-fork 2, maximum 3, two arcs between the forks.
SpanningGraph UprightTorus() {
  SpanningGraph g;
  for (int v = 0; v < 4; ++v) g.AddNode(10 + v);
  g.AddEdgeW(0, 1, 0, 0.0f);
  g.AddEdgeW(1, 2, 1, 1.0f);
  g.AddEdgeW(1, 2, 2, 1.0f);
  g.AddEdgeW(2, 3, 3, 2.0f);
  return g;
}

TEST(KruskalAlg, OneArcOfTheHandleStaysOutsideTheTree) {
  SpanningGraph g = UprightTorus();
  std::vector<GraphArc> tree, nonTree;
  g.KruskalAlg(tree, nonTree);
  ASSERT_EQ(tree.size(), 3u);
  ASSERT_EQ(nonTree.size(), 1u);
  // Sorted, the equal arcs 1 and 2 stand as 1, 2: arc 2 is met first from the top.
  EXPECT_EQ(nonTree[0], (GraphArc{1, {1, 2}}));
  EXPECT_EQ(tree[0].first, 3);
  EXPECT_EQ(tree[1].first, 2);
  EXPECT_EQ(tree[2].first, 0);
}

TEST(KruskalAlg, RemainingArcsGoOutsideOnceTheTreeIsComplete) {
  SpanningGraph g;
  g.InitNodes(3);
  g.AddEdgeW(0, 1, 0, 3.0f);
  g.AddEdgeW(1, 2, 1, 2.0f);
  g.AddEdgeW(0, 2, 2, 1.0f);
  g.AddEdgeW(0, 1, 3, 0.0f);
  std::vector<GraphArc> tree, nonTree;
  g.KruskalAlg(tree, nonTree);
  // Arcs 0 and 1, the heaviest, already join all three nodes. Arcs 2 and 3 would each close a
  // cycle and follow in falling weight.
  EXPECT_EQ(tree, (std::vector<GraphArc>{{0, {0, 1}}, {1, {1, 2}}}));
  EXPECT_EQ(nonTree, (std::vector<GraphArc>{{2, {0, 2}}, {3, {0, 1}}}));
}

TEST(SpanningTreePaths, BreadthFirstParentsAndArcIds) {
  SpanningGraph tree;
  tree.InitNodes(5);
  tree.AddEdge(0, 1, 7);
  tree.AddEdge(1, 2, 8);
  tree.AddEdge(1, 3, 9);
  std::vector<int> parents;
  tree.BreathFirstSearch(2, parents);
  // Node 2 is the start and node 4 has no arcs, so -1 stands for both the root and an unreached
  // node.
  EXPECT_EQ(parents, (std::vector<int>{1, 2, -1, 1, -1}));
  EXPECT_EQ(tree.ArcId(1, 3), 9);
  EXPECT_EQ(tree.ArcId(3, 1), 9);
  EXPECT_EQ(tree.ArcId(0, 1), 7);
  for (auto [i, j] : {std::pair{0, 2}, std::pair{4, 0}}) {
    SCOPED_TRACE(::testing::Message() << i << " " << j);
    // The copies i = i and j = j are needed because C++17 lambdas cannot capture structured
    // bindings.
    testing::ExpectFatal([&, i = i, j = j] { tree.ArcId(i, j); }, {"No edge connect this two vertices"},
                         kExitInternal);
  }
}

}  // namespace
}  // namespace loomik
