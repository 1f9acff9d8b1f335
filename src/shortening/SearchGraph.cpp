/*
 * Builds the node and arc arrays that shortest-path searches run on, each undirected edge becoming
 * two opposite arcs of equal length. Nodes and arcs point at each other, so both arrays are filled
 * to full size before linking starts.
 */
#include "shortening/SearchGraph.h"

#include <limits>

namespace loomik {

SearchGraph::SearchGraph(int nodeCount, const std::vector<std::pair<int, int>>& edges,
                         const std::vector<float>& weights) {
  nodes_.reserve(std::size_t(nodeCount));
  for (int i = 0; i < nodeCount; ++i) nodes_.emplace_back(i, std::numeric_limits<float>::max());

  // Arcs are stored before any pointer to them is taken: the array must not move.
  arcs_.resize(2 * edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const auto [a, b] = edges[i];
    for (int k = 0; k < 2; ++k) {
      // Edge 3 = (a, b) yields arc 6 from a to b and arc 7 from b to a, both with edge_idx 3.
      FibonacciHeap::Edge& arc = arcs_[2 * i + std::size_t(k)];
      FibonacciHeap::Node& tail = nodes_[std::size_t(k == 0 ? a : b)];
      FibonacciHeap::Node& head = nodes_[std::size_t(k == 0 ? b : a)];
      arc.tail = &tail;
      arc.head = &head;
      arc.length = weights[i];
      arc.edge_idx = int(i);
      head.addIncomingEdge(&arc);
      tail.addOutgoingEdge(&arc);
    }
  }
}

SearchGraph SearchGraph::FromMesh(const _SimpleMesh& mesh, const std::vector<float>& weights) {
  std::vector<std::pair<int, int>> edges;
  edges.reserve(mesh.vecEdge.size());
  // Keeping mesh order makes edge_idx the mesh edge id.
  for (const _SimpleMeshEdge& e : mesh.vecEdge) edges.emplace_back(e.v0, e.v1);
  return SearchGraph(int(mesh.vecVertex.size()), edges, weights);
}

void SearchGraph::ResetStates(FibonacciHeap::State state) {
  for (FibonacciHeap::Node& node : nodes_) node.state = state;
}

}  // namespace loomik
