#include <gtest/gtest.h>

#include "Z2TestSupport.h"
#include "shortening/CanonicalLoops.h"

namespace loomik {
namespace {

using testing::A;

struct GraphEdge {
  int v0, v1;
  float weight;
  const char* annotation;
};

// Base vertex 3 hangs off vertex 0 by edge 7; vertices 1 and 2 are joined
// to 0 by the tree edges 0 and 1 and to each other by edges 2 to 6, which
// close loops of length 1 + 2 + 2 (weight + both tree paths, the shared
// edge 7 counted twice). Vertices 4, 5, 6 form a second component, 7 is
// isolated.
const GraphEdge kEdges[] = {
    {0, 1, 1, "00"},    {0, 2, 1, "00"}, {1, 2, 1, "00"},  // bounds: never a candidate, though as short as edge 3
    {1, 2, 1, "10"},                                       // class 10, length 5
    {1, 2, 1, "10"},                                       // the same class and length: edge 3 stays
    {1, 2, 2, "01"},                                       // class 01, length 6: third class, not taken for g = 1
    {1, 2, 0.5f, "11"},                                    // class 11, length 4.5: the shortest
    {0, 3, 1, "00"},    {4, 5, 1, "01"}, {5, 6, 1, "01"}, {4, 6, 1, "01"},
};

TEST(CanonicalLoops, ShortestIndependentLoopsPerBaseVertex) {
  _SimpleMesh mesh;
  mesh.vecVertex.resize(8);
  _simpGraph_vec graph;
  graph.InitNodes(8);
  std::vector<float> weights;
  edge_annotation_computing annotations;
  annotations.vec_size = 2;
  for (const GraphEdge& e : kEdges) {
    _SimpleMeshEdge edge;
    edge.v0 = e.v0;
    edge.v1 = e.v1;
    graph.AddEdge(e.v0, e.v1, int(mesh.vecEdge.size()));
    mesh.vecEdge.push_back(edge);
    weights.push_back(e.weight);
    annotations.edge_annotations.push_back(A(e.annotation));
  }

  canonical_loops_computing loops;
  loops.SetGraphPtr(&graph);
  loops.SetEdgeWeights(weights);
  loops.SetMeshPtr(&mesh);
  loops.SetMeshGenus(1);
  // The search from 4 leaves distances and annotations in the second
  // component that the search from 3 must not use; 7 reaches nothing.
  loops.SetBasePointArray({4, 3, 7});
  CandidatePool pool;
  loops.compute_canonical_loops_fibo(pool, annotations);

  EXPECT_EQ(pool.canonical_loops, (std::vector<EdgeLoop>{{8, 9, 10}, {0, 1, 6, 7}, {0, 1, 3, 7}}));
  EXPECT_EQ(pool.non_tree_edges, (std::vector<int>{9, 6, 3}));
  EXPECT_EQ(pool.canonical_loops_annotation, (std::vector<Annotation_Type>{A("01"), A("11"), A("10")}));
  EXPECT_EQ(pool.sorted_loops, (SortedLoops{{3.0f, 0}, {4.5f, 1}, {5.0f, 2}}));

  // The pool only grows: the next call appends.
  loops.SetBasePointArray({3});
  loops.compute_canonical_loops_fibo(pool, annotations);
  EXPECT_EQ(pool.non_tree_edges, (std::vector<int>{9, 6, 3, 6, 3}));
}

}  // namespace
}  // namespace loomik
