#pragma once

// A Fibonacci-style heap that works directly on the nodes of the searched
// graph: a root list with a minimum pointer, consolidation by rank in
// deleteMin, and a key decrease that cuts the node to the root list (no
// marks, no cascading cuts). Sibling lists are doubly linked and open (null
// at both ends). The heap owns no node; the caller keeps nodes and arcs alive
// and in place (they point to each other) for as long as they are searched.

#include <vector>

namespace loomik::FibonacciHeap {

using FIB_real_type = float;

/// Search state of a node.
enum State : int {
  LABELED = 0,    ///< in the heap
  UNLABELED = 1,  ///< not reached yet
  SCANNED = 2,    ///< distance final
  UNSCANNED = 3,  ///< not used
};

struct Edge;

/// A graph node that is also a heap item.
struct Node {
  Node* parent = nullptr;        ///< parent in the heap tree; null for a root
  Node* leftSibling = nullptr;   ///< previous node of the sibling list
  Node* rightSibling = nullptr;  ///< next node of the sibling list
  Node* children = nullptr;      ///< some node of the child list
  Node* pred = nullptr;          ///< predecessor on the current shortest path
  int data = 0;                  ///< graph node index
  FIB_real_type key = 0;         ///< current distance
  int rank = 0;                  ///< number of children
  std::vector<Edge*> incomingEdges;  ///< arcs whose head is this node
  std::vector<Edge*> outgoingEdges;  ///< arcs whose tail is this node
  int color = -1;                ///< not used
  int index = 0;                 ///< not used
  State state = UNLABELED;

  /// A detached node for graph node `data` with the given key.
  Node(int data, FIB_real_type key) : data(data), key(key) {}

  /// Makes `node` (detached) the rightmost child. Returns true.
  bool addChild(Node* node);
  /// Appends `node` (detached) at the right end of this node's sibling list,
  /// under this node's parent. Returns true.
  bool addSibling(Node* node);
  /// Detaches this node from its sibling list and its parent; its own
  /// children stay. Returns true.
  bool remove();
  /// Ends of this node's sibling list.
  Node* leftMostSibling();
  Node* rightMostSibling();
  void addIncomingEdge(Edge* e) { incomingEdges.push_back(e); }
  void addOutgoingEdge(Edge* e) { outgoingEdges.push_back(e); }
};

/// A directed arc of the searched graph.
struct Edge {
  Node* tail = nullptr;
  Node* head = nullptr;
  FIB_real_type length = 0;
  FIB_real_type delta = 0;  ///< not used
  int edgeIndex = -1;        ///< the mesh edge id
};

/// The heap. It lives for one search.
class FibonacciHeap {
 public:
  FibonacciHeap();

  /// True when no node is in the heap.
  bool isEmpty() const { return minRoot == nullptr; }
  /// Adds a detached node to the root list; false for a null node. A node
  /// with the same key as the minimum does not become the minimum.
  bool insertVertex(Node* node);
  /// Removes and returns the node of smallest key (the heap must not be
  /// empty); the returned node is detached and has rank 0.
  Node* deleteMin();
  /// Sets the key of a node in the heap to `key` (meant to be smaller).
  void decreaseKey(FIB_real_type key, Node* node);
  /// Consolidation step of deleteMin: links `root` with the stored root of
  /// the same rank, repeatedly; false when `root` was simply stored.
  bool link(Node* root);

  Node* minRoot = nullptr;

 private:
  /// Slot of rank r of the consolidation table, grown when a rank reaches
  /// the table size (ranks are not bounded by a logarithm here, since key
  /// decreases cut without cascading).
  Node*& slot(int r);

  std::vector<Node*> rootListByRank;
};

}  // namespace loomik::FibonacciHeap
