#pragma once

#include <utility>
#include <vector>

namespace loomik {

/// Node of the small graph on critical Reeb nodes.
struct SpanningGraphNode {
  int reebNode = -1;       ///< the Reeb node (in a spanning-tree copy: the node's own index)
  std::vector<int> adjVertexIdVec;  ///< neighbours, in insertion order
  std::vector<int> adjArcIdVec;     ///< simplified arc id of each neighbour entry
  float value = 0;
};

/// A weighted edge: (weight, (simplified arc id, (graph node i, graph node j))).
using WeightedArc = std::pair<float, std::pair<int, std::pair<int, int>>>;
/// An edge without its weight: (simplified arc id, (i, j)).
using GraphArc = std::pair<int, std::pair<int, int>>;

/// Undirected multigraph whose edges are the simplified arcs of the Reeb
/// graph, with the machinery for its maximum spanning tree.
struct SpanningGraph {
  std::vector<SpanningGraphNode> nodes;
  int edgeCount = 0;
  std::vector<WeightedArc> edgeWeights;  ///< weighted edges, in insertion order until sorted

  /// Appends a node standing for Reeb node reebNode.
  void AddNode(int reebNode);
  /// Appends n nodes; node i stands for i.
  void InitNodes(int n);
  /// Joins nodes i and j by the arc eid.
  void AddEdge(int i, int j, int eid);
  /// Joins nodes i and j by the arc eid and records its weight w.
  void AddEdgeW(int i, int j, int eid, float w);
  /// Sorts edgeWeights by increasing weight with a heap sort; equal weights
  /// end in the order this particular heap sort gives them.
  void SortEdges();
  /// Maximum spanning tree by Kruskal over decreasing weight; the other edges
  /// go to nonTreeArcs in the order they are met.
  void KruskalAlg(std::vector<GraphArc>& tree, std::vector<GraphArc>& nonTreeArcs);
  /// Breadth-first search over adjacency order; parents[v] is the node v was
  /// first reached from, -1 for the source and for unreached nodes.
  void BreathFirstSearch(int sourceVertex, std::vector<int>& parents) const;
  /// The arc id of an edge joining adjacent nodes i and j. Throws FatalError
  /// (status 6) when the nodes are not adjacent.
  int ArcId(int i, int j) const;
};

}  // namespace loomik
