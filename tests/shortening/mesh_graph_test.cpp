#include "shortening/MeshGraph.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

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
  MeshGraph graph;
  std::vector<float> weights = {42.0f};  // replaced, not appended to
  AssembleMeshGraph(graph, data.mesh, weights, kScaleRatio);

  ASSERT_EQ(weights.size(), 7u);
  const float expected[] = {1, 1, std::sqrt(2.0f), 1, 1, std::sqrt(1.25f), std::sqrt(1.25f)};
  for (std::size_t e = 0; e < 7; ++e) EXPECT_NEAR(weights[e], expected[e], 1e-6f) << "edge " << e;

  ASSERT_EQ(graph.vecNode.size(), 5u);
  EXPECT_EQ(graph.edge_size, 7);
  // Every list in edge id order, with the neighbour across each edge.
  EXPECT_EQ(graph.vecNode[0].adjEdgeIdVec, (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(graph.vecNode[0].adjVertexIdVec, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(graph.vecNode[2].adjEdgeIdVec, (std::vector<int>{1, 2, 3, 6}));
  EXPECT_EQ(graph.vecNode[2].adjVertexIdVec, (std::vector<int>{1, 0, 3, 4}));
  EXPECT_EQ(graph.vecNode[4].selfIndex, 4);
  EXPECT_EQ(graph.vecNode[4].color, 4);
}

TEST(MeshGraph, EdgesOfHoleClosingVerticesWeighAllEdgesTogether) {
  testing::MeshData data;
  testing::ReadOffText(kSquare, data);
  MeshGraph plainGraph, graph;
  std::vector<float> plain, weights;
  AssembleMeshGraph(plainGraph, data.mesh, plain, kScaleRatio);
  AssembleMeshGraph(graph, data.mesh, weights, {4}, kScaleRatio);

  float total = 0;
  for (float w : plain) total += w;
  for (std::size_t e = 0; e < weights.size(); ++e) EXPECT_EQ(weights[e], e >= 5 ? total : plain[e]) << "edge " << e;
  EXPECT_EQ(graph.vecNode[4].adjEdgeIdVec, plainGraph.vecNode[4].adjEdgeIdVec);
}

TEST(MeshGraph, TorusGraphIsTheEdgeSet) {
  testing::MeshData data;
  testing::ReadOffText(testing::TorusOff(12, 6), data);
  MeshGraph graph;
  std::vector<float> weights;
  AssembleMeshGraph(graph, data.mesh, weights, kScaleRatio);
  EXPECT_EQ(graph.edge_size, int(data.mesh.vecEdge.size()));
  for (std::size_t v = 0; v < graph.vecNode.size(); ++v) {
    const MeshGraphNode& node = graph.vecNode[v];
    EXPECT_EQ(node.adjEdgeIdVec, data.mesh.vecVertex[v].adjEdges);
    for (std::size_t k = 0; k < node.adjEdgeIdVec.size(); ++k) {
      const _SimpleMeshEdge& e = data.mesh.vecEdge[std::size_t(node.adjEdgeIdVec[k])];
      EXPECT_EQ(node.adjVertexIdVec[k], e.v0 == int(v) ? e.v1 : e.v0);
    }
  }
}

}  // namespace
}  // namespace loomik
