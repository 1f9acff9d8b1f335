#pragma once

// Shortest-path searches over the weighted mesh graph, one after another
// from different sources, on compact arrays: the arcs into every node stored
// together (in edge id order), what a search keeps of every node (distance,
// tree parent, state) in one small record by node id, and the heap records
// by the position at which the search reached each node, so that the nodes
// in the heap at once, reached at about the same time, lie close together.
// The heap is the Fibonacci-style heap of FibonacciHeap.h, step for step
// (root list appended at its right end, consolidation by rank, key decrease
// cutting to the root list without marks; only both ends of the root list
// and the last child of every node are kept at hand instead of walked to);
// it never compares node ids, so that nodes of equal distance leave the
// heap in the same order and every search yields the same parents as
// DijkstraShortestPath. Nothing is allocated per search. A search may stop
// at a radius: what it finished by then is exactly what the whole search
// finishes first. A stopped search can be saved and resumed later to a
// larger radius, also after other searches ran in between; the next search
// resets only what it touched.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "common/LargeArrayAllocator.h"
#include "mesh/Surface.h"

namespace loomik {

/// Asks for the two cache lines from `at` on (a hint only): the arcs of a
/// node of degree up to about ten.
inline void PrefetchTwoLines(const void* at) {
#if defined(__GNUC__)
  __builtin_prefetch(at);
  __builtin_prefetch(static_cast<const char*>(at) + 64);
#else
  (void)at;
#endif
}

class ShortestPathSearch {
 public:
  /// The arcs a -> b and b -> a of every edge i, (a, b) = edges[i], of
  /// length weights[i].
  ShortestPathSearch(int nodeCount, const std::vector<std::pair<int, int>>& edges, const std::vector<float>& weights);

  /// The search over a mesh's edges (v0, v1), weighted per edge id.
  static ShortestPathSearch FromMesh(const Surface& mesh, const std::vector<float>& weights);
  /// A search over the same graph with nothing searched yet; the two share
  /// the graph's arcs (so do copies).
  ShortestPathSearch Fresh() const;

  /// Grows the shortest-path tree from `source`, replacing the previous one.
  /// With a finite `radius` the search stops before finishing a node
  /// farther than it: the nodes finished are those the whole search
  /// finishes first, with the same distances and parents.
  void Run(int source, float radius = std::numeric_limits<float>::infinity());

  /// A stopped search as it was left: the records of the nodes it touched,
  /// its heap included, so that resuming it pops the nodes in the order the
  /// whole search does.
  class Saved;
  /// Saves the last search.
  Saved Save() const;
  /// Replaces the last search by a saved one of the same graph and grows it
  /// to `radius`, as Run(saved source, radius) would.
  void Resume(const Saved& saved, float radius = std::numeric_limits<float>::infinity());
  /// Grows the last search on to `radius` (a smaller radius than it was
  /// grown to leaves it as it is).
  void Continue(float radius) { Grow(std::max(radius, radius_)); }

  /// Grows the last search by all nodes at the least distance left, as a
  /// radius of that distance would; false when it was complete.
  bool FinishNearest();

  /// From the next search on, keeps the Z2 class of the tree path from the
  /// source to every node it finishes, `words` 64-bit words per node, from
  /// the classes of the edges packed likewise (`edgeClasses`, which must
  /// stay as they are while searches run), and the edges whose loop (tree
  /// path, edge, tree path back) has a nonzero class as their second end is
  /// finished. A tree edge's loop has class zero.
  void TrackPathClasses(const std::uint64_t* edgeClasses, std::size_t words);
  /// The class of the tree path to node v, finished by the last search
  /// with classes tracked.
  const std::uint64_t* PathClass(int v) const { return ClassAt(int(nodes_[std::size_t(v)].position)); }
  /// An edge (a, b), its ends as the edge was given.
  struct EdgeEnds {
    int edge, a, b;
  };
  /// The edges with both ends finished whose loop has a nonzero class, in
  /// the order their second end was finished (classes tracked).
  const std::vector<EdgeEnds>& NonzeroLoopEdges() const { return nonzeroLoopEdges_; }

  int source() const { return source_; }
  /// True when the last search reached node v (for a search stopped at a
  /// radius, also the nodes still waiting to be finished).
  bool reached(int v) const { return nodes_[std::size_t(v)].state != kUnreached; }
  /// True when the last search finished node v: its distance and parent
  /// are final.
  bool finished(int v) const { return nodes_[std::size_t(v)].state == kScanned; }
  /// True when the last search stopped at its radius with nodes left.
  bool stopped() const { return minRoot_ != kNull; }
  /// Node and edge id by which node v was reached; -1 for the source and
  /// for the nodes the last search did not reach.
  int parentVertex(int v) const {
    const int at = nodes_[std::size_t(v)].parentPosition - 1;
    return at < 0 ? -1 : touched_[std::size_t(at)];
  }
  int parentEdge(int v) const { return nodes_[std::size_t(v)].parentEdge - 1; }
  /// Asks for the record of node v to be fetched (a hint for a pass over
  /// many nodes in tree order).
  void PrefetchNode(int v) const { PrefetchTwoLines(&nodes_[std::size_t(v)]); }
  /// Distance of node v from the source when reached (else nothing of
  /// use).
  float distance(int v) const { return nodes_[std::size_t(v)].key; }
  /// The reached nodes, each after its parent: the source first, then the
  /// others in the order their distances became final (of a search stopped
  /// at a radius, the finished nodes only).
  const std::vector<int>& treeOrder() const { return order_; }

 private:
  static constexpr int kNull = -1;
  enum State : unsigned { kUnreached, kInHeap, kScanned };

  /// What a search keeps of a node, by node id: its distance (kept from an
  /// earlier search while unreached), tree parent (by the position at which
  /// it was reached, and the edge, both plus 1: 0 for none), state and the
  /// position at which it was reached. A fresh record is all bits zero, so
  /// the records of a new search need not be written before it reaches
  /// them.
  struct Node {
    float key;
    int parentPosition, parentEdge;
    unsigned position : 30;
    unsigned state : 2;
  };
  /// The heap record of a reached node, by the position at which it was
  /// reached (its index in touched_): links to other positions (kNull where
  /// the pointer would be null; `children` is the rightmost child), key and
  /// number of children.
  struct HeapNode {
    int parent, left, right, children;
    float key;
    int rank;
  };
  /// An arc into a node: `side` is twice the edge id, plus 1 when the tail
  /// is the edge's second end.
  struct Arc {
    int tail;
    float length;
    int side;
  };

  // Heap operations on positions, named as in FibonacciHeap.h.
  /// Appends a position to the root list (never empty here).
  void AddRoot(int at);
  void Remove(int at);
  /// Reaches node v at distance `key`: gives it the next position and puts
  /// it in the heap.
  void Reach(int v, float key);
  /// Takes the minimum out of the heap; returns its position.
  int DeleteMin();
  /// Finishes nodes up to `radius`.
  void Grow(float radius);
  template <bool kTrackClasses>
  void GrowTracking(float radius);
  /// Resets the nodes the last search touched to a fresh state.
  void Clear();

  /// The arcs into node v at list[start[v]] .. list[start[v + 1]].
  struct ArcTable {
    LargeArray<int> start;
    LargeArray<Arc> list;
  };
  /// A search with nothing searched yet over the given arcs.
  explicit ShortestPathSearch(std::shared_ptr<const ArcTable> arcs);

  /// The graph's arcs, shared by the copies of a search (they never change).
  std::shared_ptr<const ArcTable> arcs_;

  ZeroedLargeArray<Node> nodes_;
  UnsetLargeArray<HeapNode> heap_;  ///< by position
  /// Consolidation table, by rank (one per node and 0): the position plus
  /// 1 of the root of that rank, 0 for none.
  ZeroedLargeArray<int> slots_;
  int highestSlot_ = -1;    ///< highest slot filled since it was cleared
  int minRoot_ = kNull;
  /// Both ends of the root list (positions, as every heap link): roots are
  /// appended at its right end.
  int firstRoot_ = kNull, lastRoot_ = kNull;

  int source_ = -1;
  float radius_ = 0;  ///< the radius the last search was grown to
  std::vector<int> order_;
  std::vector<int> touched_;  ///< nodes the last search put in the heap, by position

  // Classes tracked: the edges' (not owned), the tree paths' by node, and
  // the edges closing loops of nonzero class.
  const std::uint64_t* edgeClasses_ = nullptr;
  std::size_t words_ = 0;
  UnsetLargeArray<std::uint64_t> pathClasses_;  ///< by position, set when its node is finished
  std::vector<EdgeEnds> nonzeroLoopEdges_;

  /// Makes the class of the tree path to a node being finished from its
  /// parent's (zero at the source) and returns it.
  std::uint64_t* MakePathClass(const Node& node) {
    std::uint64_t* const own = ClassAt(int(node.position));
    if (node.parentPosition == 0) {
      std::fill(own, own + words_, 0);
    } else {
      const std::uint64_t* const parent = ClassAt(node.parentPosition - 1);
      const std::uint64_t* const edge = edgeClasses_ + std::size_t(node.parentEdge - 1) * words_;
      for (std::size_t w = 0; w < words_; ++w) own[w] = parent[w] ^ edge[w];
    }
    return own;
  }
  /// The class of the tree path to the node reached at position `at`.
  const std::uint64_t* ClassAt(int at) const { return pathClasses_.data() + std::size_t(at) * words_; }
  std::uint64_t* ClassAt(int at) { return pathClasses_.data() + std::size_t(at) * words_; }
};

class ShortestPathSearch::Saved {
 public:
  int source() const { return source_; }
  /// The radius the search was grown to.
  float radius() const { return radius_; }

 private:
  friend class ShortestPathSearch;
  int source_ = -1;
  float radius_ = 0;
  int minRoot_ = kNull, firstRoot_ = kNull, lastRoot_ = kNull;
  std::vector<int> order_;
  std::vector<int> touched_;
  std::vector<Node> nodes_;  ///< the record of touched_[i] at i
  /// The heap records of the nodes still in the heap, with their positions:
  /// a finished node's record is never read again. Many searches are kept
  /// at once, so they keep no more than resuming needs.
  std::vector<std::pair<int, HeapNode>> heap_;
  /// The words per class when classes were tracked (0 when not); the path
  /// classes are not kept but made again from the tree when resuming.
  std::size_t classWords_ = 0;
  std::vector<EdgeEnds> nonzeroLoopEdges_;
};

/// The Z2 class of the tree path from the search's source to every vertex of
/// its tree, packed `words` 64-bit words per vertex into `classes` (indexed
/// by vertex), from the packed classes of the edges; each vertex after its
/// parent.
void AccumulatePathClasses(const ShortestPathSearch& tree, const std::uint64_t* edgeClasses, std::size_t words,
                           std::uint64_t* classes);

}  // namespace loomik
