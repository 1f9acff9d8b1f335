#pragma once

// Shortest-path searches over the weighted mesh graph, one after another
// from different sources, on compact arrays: the arcs into every node stored
// together (in edge id order), and the heap fields of every node in one
// small record addressed by index. The heap is the Fibonacci-style heap of
// FibonacciHeap.h, step for step (root list appended at its right end,
// consolidation by rank, key decrease cutting to the root list without
// marks), so that nodes of equal distance leave the heap in the same order
// and every search yields the same parents as DijkstraShortestPath. Nothing
// is allocated per search.

#include <utility>
#include <vector>

#include "mesh/SimpleMesh.h"

namespace loomik {

class ShortestPathSearch {
 public:
  /// The arcs a -> b and b -> a of every edge i, (a, b) = edges[i], of
  /// length weights[i].
  ShortestPathSearch(int nodeCount, const std::vector<std::pair<int, int>>& edges, const std::vector<float>& weights);

  /// The search over a mesh's edges (v0, v1), weighted per edge id.
  static ShortestPathSearch FromMesh(const _SimpleMesh& mesh, const std::vector<float>& weights);

  /// Grows the shortest-path tree from `source`, replacing the previous one.
  void Run(int source);

  int source() const { return source_; }
  /// True when the last search reached node v.
  bool reached(int v) const { return nodes_[std::size_t(v)].state != kUnreached; }
  /// Node and edge id by which node v was reached; -1 for the source and
  /// for the nodes the last search did not reach.
  int parentVertex(int v) const { return nodes_[std::size_t(v)].parentVertex; }
  int parentEdge(int v) const { return nodes_[std::size_t(v)].parentEdge; }
  /// Distance of node v from the source when reached (else the value of an
  /// earlier search).
  float distance(int v) const { return nodes_[std::size_t(v)].key; }
  /// The reached nodes, each after its parent: the source first, then the
  /// others in the order their distances became final.
  const std::vector<int>& treeOrder() const { return order_; }

 private:
  static constexpr int kNull = -1;
  enum State : unsigned char { kUnreached, kInHeap, kScanned };

  /// Everything a search keeps of one node, together: heap links (kNull
  /// where the pointer would be null), key, state and tree parent.
  struct Node {
    int parent = kNull, left = kNull, right = kNull, children = kNull, rank = 0;
    float key = 0;
    int parentVertex = -1, parentEdge = -1;
    State state = kUnreached;
  };
  /// An arc into a node.
  struct Arc {
    int tail;
    float length;
    int edge;
  };

  // Heap operations, named as in FibonacciHeap.h.
  void AddChild(int node, int child);
  void AddSibling(int node, int sibling);
  void Remove(int node);
  int LeftMost(int node) const;
  int RightMost(int node) const;
  void Insert(int node);
  int DeleteMin();
  void DecreaseKey(float key, int node);
  void Link(int root);
  int& Slot(int rank);

  // Arcs into node v: positions arcStart_[v] .. arcStart_[v + 1].
  std::vector<int> arcStart_;
  std::vector<Arc> arcs_;

  std::vector<Node> nodes_;
  std::vector<int> slots_;  ///< consolidation table, by rank
  int highestSlot_ = -1;    ///< highest slot filled since it was cleared
  int minRoot_ = kNull;

  int source_ = -1;
  std::vector<int> order_;
};

}  // namespace loomik
