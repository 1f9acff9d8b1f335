#pragma once

#include <utility>
#include <vector>

#include "mesh/Surface.h"
#include "support/FibonacciHeap.h"

namespace loomik {

/// The heap nodes and arcs that a shortest-path search runs on: one node per
/// graph node (data = index, key = the largest float, unlabeled) and both
/// arcs of every undirected edge. Nodes and arcs point to each other, so the
/// object can be moved but not copied.
class SearchGraph {
 public:
  /// For each edge i in order, the arc a -> b and then b -> a of
  /// (a, b) = edges[i], of length weights[i] and edge id i; every node's
  /// incoming list is thus ordered by edge id.
  SearchGraph(int nodeCount, const std::vector<std::pair<int, int>>& edges, const std::vector<float>& weights);

  /// The graph of a mesh's edges (v0, v1), weighted per edge id.
  static SearchGraph FromMesh(const Surface& mesh, const std::vector<float>& weights);

  SearchGraph(SearchGraph&&) = default;
  SearchGraph& operator=(SearchGraph&&) = default;
  SearchGraph(const SearchGraph&) = delete;
  SearchGraph& operator=(const SearchGraph&) = delete;

  /// The nodes, indexed by graph node; their links change during a search.
  std::vector<FibonacciHeap::Node>& nodes() { return nodes_; }
  /// Sets every node's state, as before each search.
  void ResetStates(FibonacciHeap::State state);

 private:
  std::vector<FibonacciHeap::Node> nodes_;
  std::vector<FibonacciHeap::Edge> arcs_;
};

}  // namespace loomik
