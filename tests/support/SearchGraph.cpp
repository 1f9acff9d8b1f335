#include "support/SearchGraph.h"

#include <limits>

namespace loomik {

SearchGraph::SearchGraph(int nodeCount, const std::vector<std::pair<int, int>>& edges,
                         const std::vector<float>& weights) {
  nodes_.reserve(std::size_t(nodeCount));
  for (int i = 0; i < nodeCount; ++i) nodes_.emplace_back(i, std::numeric_limits<float>::max());

  // The arcs into one node are stored together, in edge id order, so that a
  // search walking a node's incoming arcs reads them from one place. Every
  // slot is sized before any pointer to an arc is taken.
  std::vector<std::size_t> next(std::size_t(nodeCount) + 1, 0);
  for (const auto& [a, b] : edges) {
    ++next[std::size_t(a) + 1];
    ++next[std::size_t(b) + 1];
  }
  for (std::size_t v = 1; v < next.size(); ++v) {
    const std::size_t degree = next[v];
    nodes_[v - 1].incomingEdges.reserve(degree);
    nodes_[v - 1].outgoingEdges.reserve(degree);
    next[v] += next[v - 1];
  }
  arcs_.resize(2 * edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const auto [a, b] = edges[i];
    for (const auto& [t, h] : {std::pair{a, b}, std::pair{b, a}}) {
      FibonacciHeap::Edge& arc = arcs_[next[std::size_t(h)]++];
      FibonacciHeap::Node& tail = nodes_[std::size_t(t)];
      FibonacciHeap::Node& head = nodes_[std::size_t(h)];
      arc.tail = &tail;
      arc.head = &head;
      arc.length = weights[i];
      arc.edgeIndex = int(i);
      head.addIncomingEdge(&arc);
      tail.addOutgoingEdge(&arc);
    }
  }
}

SearchGraph SearchGraph::FromMesh(const Surface& mesh, const std::vector<float>& weights) {
  std::vector<std::pair<int, int>> edges;
  edges.reserve(mesh.edges.size());
  for (const MeshEdge& e : mesh.edges) edges.emplace_back(e.v0, e.v1);
  return SearchGraph(int(mesh.vertices.size()), edges, weights);
}

void SearchGraph::ResetStates(FibonacciHeap::State state) {
  for (FibonacciHeap::Node& node : nodes_) node.state = state;
}

}  // namespace loomik
