/*
 * Checks edge weights and the adjacency graph built from a mesh. A hand-written square with one
 * extra triangle gives edge ids, lengths and neighbour lists that can be worked out on paper, and
 * a torus then compares the whole graph with the mesh's own edge lists.
 */
#include "support/MeshGraphAssembly.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shortening/EdgeWeights.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

// Undoes the enlargement of the coordinates on reading, so weights come out in the units of the
// OFF text.
constexpr float kScaleRatio = 1.0f / 10000.0f;

// A unit square split along (0, 2): edges 0 = (0,1), 1 = (1,2), 2 = (0,2),
// 3 = (2,3), 4 = (0,3); vertex 4 stands for a hole-closing vertex and is
// joined to 3 by a third triangle: 5 = (3,4), 6 = (2,4).
const char* kSquare =
    "OFF\n5 3 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0.5 2 0\n"
    "3 0 1 2\n3 0 2 3\n3 3 2 4\n";

TEST(MeshGraph, WeightsAreLengthsInFileUnits) {
  testing::MeshData data;
  testing::ReadOffText(kSquare, data);  // coordinates enlarged by 10000, as in a run
  const std::vector<float> weights = MeshEdgeWeights(data.mesh, kScaleRatio);
  const MeshGraph graph = AssembleMeshGraph(data.mesh);

  ASSERT_EQ(weights.size(), 7u);
  // Edge 5 runs from (0, 1) to (0.5, 2), so its length is the root of 0.25 + 1; edge 6 mirrors it
  // from (1, 1).
  const float expected[] = {1, 1, std::sqrt(2.0f), 1, 1, std::sqrt(1.25f), std::sqrt(1.25f)};
  for (std::size_t e = 0; e < 7; ++e) EXPECT_NEAR(weights[e], expected[e], 1e-6f) << "edge " << e;

  ASSERT_EQ(graph.nodes.size(), 5u);
  EXPECT_EQ(graph.edgeCount, 7);
  // Every list in edge id order, with the neighbour across each edge.
  EXPECT_EQ(graph.nodes[0].edges, (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(graph.nodes[0].neighbours, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(graph.nodes[2].edges, (std::vector<int>{1, 2, 3, 6}));
  // Entry k is the far end of edge k in the list above, so the neighbours are not sorted: edge 1
  // leads to vertex 1, edge 2 to vertex 0.
  EXPECT_EQ(graph.nodes[2].neighbours, (std::vector<int>{1, 0, 3, 4}));
  EXPECT_EQ(graph.nodes[4].index, 4);
}

TEST(MeshGraph, EdgesOfHoleClosingVerticesWeighAllEdgesTogether) {
  testing::MeshData data;
  testing::ReadOffText(kSquare, data);
  const std::vector<float> plain = MeshEdgeWeights(data.mesh, kScaleRatio);
  const std::vector<float> weights = MeshEdgeWeights(data.mesh, {4}, kScaleRatio);

  float total = 0;
  for (float w : plain) total += w;
  // Edges 5 and 6 are the ones that touch vertex 4. Each weighs as much as all plain edges
  // together, about 7.65, so a path avoiding that vertex and repeating no edge is always shorter.
  for (std::size_t e = 0; e < weights.size(); ++e) EXPECT_EQ(weights[e], e >= 5 ? total : plain[e]) << "edge " << e;
}

TEST(MeshGraph, TorusGraphIsTheEdgeSet) {
  testing::MeshData data;
  testing::ReadOffText(testing::TorusOff(12, 6), data);
  const MeshGraph graph = AssembleMeshGraph(data.mesh);
  EXPECT_EQ(graph.edgeCount, int(data.mesh.edges.size()));
  for (std::size_t v = 0; v < graph.nodes.size(); ++v) {
    const MeshGraphNode& node = graph.nodes[v];
    EXPECT_EQ(node.edges, data.mesh.vertices[v].adjEdges);
    for (std::size_t k = 0; k < node.edges.size(); ++k) {
      const MeshEdge& e = data.mesh.edges[std::size_t(node.edges[k])];
      // A vertex may be either end of its edge, so the neighbour is whichever end is not v.
      EXPECT_EQ(node.neighbours[k], e.v0 == int(v) ? e.v1 : e.v0);
    }
  }
}

}  // namespace
}  // namespace loomik
