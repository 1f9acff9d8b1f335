#include "shortening/ShortestPathSearch.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace loomik {

ShortestPathSearch::ShortestPathSearch(int nodeCount, const std::vector<std::pair<int, int>>& edges,
                                       const std::vector<float>& weights) {
  auto arcs = std::make_shared<ArcTable>();
  LargeArray<int>& start = arcs->start;
  start.assign(std::size_t(nodeCount) + 1, 0);
  for (const auto& [a, b] : edges) {
    ++start[std::size_t(a) + 1];
    ++start[std::size_t(b) + 1];
  }
  for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
  std::vector<int> next(start.begin(), start.end() - 1);
  arcs->list.resize(2 * edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const auto [a, b] = edges[i];
    arcs->list[std::size_t(next[std::size_t(b)]++)] = {a, weights[i], 2 * int(i)};
    arcs->list[std::size_t(next[std::size_t(a)]++)] = {b, weights[i], 2 * int(i) + 1};
  }
  *this = ShortestPathSearch(std::move(arcs));
}

ShortestPathSearch::ShortestPathSearch(std::shared_ptr<const ArcTable> arcs)
    : arcs_(std::move(arcs)),
      nodes_(arcs_->start.size() - 1),
      heap_(arcs_->start.size() - 1),
      slots_(arcs_->start.size()) {
  order_.reserve(nodes_.size());
  touched_.reserve(nodes_.size());
}

ShortestPathSearch ShortestPathSearch::Fresh() const { return ShortestPathSearch(arcs_); }

ShortestPathSearch ShortestPathSearch::FromMesh(const Surface& mesh, const std::vector<float>& weights) {
  std::vector<std::pair<int, int>> edges;
  edges.reserve(mesh.edges.size());
  for (const MeshEdge& e : mesh.edges) edges.emplace_back(e.v0, e.v1);
  return ShortestPathSearch(int(mesh.vertices.size()), edges, weights);
}

void ShortestPathSearch::Clear() {
  // Only the nodes of the last search differ from a fresh state (their
  // distances stay); a heap record is set afresh when its position is
  // given out.
  for (int v : touched_) {
    Node& node = nodes_[std::size_t(v)];
    node.state = kUnreached;
    node.parentPosition = node.parentEdge = 0;
  }
  touched_.clear();
  minRoot_ = firstRoot_ = lastRoot_ = kNull;
  order_.clear();
  nonzeroLoopEdges_.clear();
}

void ShortestPathSearch::TrackPathClasses(const std::uint64_t* edgeClasses, std::size_t words) {
  edgeClasses_ = edgeClasses;
  words_ = words;
  pathClasses_.resize(nodes_.size() * words);
}

void ShortestPathSearch::Run(int source, float radius) {
  Clear();
  source_ = source;
  Reach(source, 0);
  Grow(radius);
}

ShortestPathSearch::Saved ShortestPathSearch::Save() const {
  Saved saved;
  saved.source_ = source_;
  saved.radius_ = radius_;
  saved.minRoot_ = minRoot_;
  saved.firstRoot_ = firstRoot_;
  saved.lastRoot_ = lastRoot_;
  saved.order_ = order_;
  saved.touched_ = touched_;
  saved.nodes_.reserve(touched_.size());
  for (std::size_t at = 0; at < touched_.size(); ++at) {
    const Node& node = nodes_[std::size_t(touched_[at])];
    saved.nodes_.push_back(node);
    if (node.state == kInHeap) saved.heap_.emplace_back(int(at), heap_[at]);
  }
  if (edgeClasses_) {
    saved.classWords_ = words_;
    saved.nonzeroLoopEdges_ = nonzeroLoopEdges_;
  }
  return saved;
}

void ShortestPathSearch::Resume(const Saved& saved, float radius) {
  Clear();
  source_ = saved.source_;
  minRoot_ = saved.minRoot_;
  firstRoot_ = saved.firstRoot_;
  lastRoot_ = saved.lastRoot_;
  order_ = saved.order_;
  touched_ = saved.touched_;
  for (std::size_t i = 0; i < touched_.size(); ++i) nodes_[std::size_t(touched_[i])] = saved.nodes_[i];
  for (const auto& [at, record] : saved.heap_) heap_[std::size_t(at)] = record;
  if (edgeClasses_ && saved.classWords_ == words_) {
    // The finished nodes' path classes as the search made them: each from
    // its parent's, in the order they were finished.
    for (int v : order_)
      if (nodes_[std::size_t(v)].state == kScanned) MakePathClass(nodes_[std::size_t(v)]);
    nonzeroLoopEdges_ = saved.nonzeroLoopEdges_;
  }
  Grow(std::max(radius, saved.radius_));
}

bool ShortestPathSearch::FinishNearest() {
  if (minRoot_ == kNull) return false;
  Grow(heap_[std::size_t(minRoot_)].key);
  return true;
}

void ShortestPathSearch::Grow(float radius) {
  if (edgeClasses_)
    GrowTracking<true>(radius);
  else
    GrowTracking<false>(radius);
}

template <bool kTrackClasses>
void ShortestPathSearch::GrowTracking(float radius) {
  constexpr float kUnreachable = std::numeric_limits<float>::max();
  radius_ = radius;
  const int* const arcStart = arcs_->start.data();
  const Arc* const arcList = arcs_->list.data();
  while (minRoot_ != kNull && !(heap_[std::size_t(minRoot_)].key > radius)) {
    const int v = touched_[std::size_t(DeleteMin())];
    Node& nv = nodes_[std::size_t(v)];
    const float dv = nv.key;
    order_.push_back(v);
    if (dv == kUnreachable) {
      // Nodes left in the heap now were reached (their parents are
      // scanned): they stay in the tree, after the scanned ones, and the
      // heap ends empty.
      while (minRoot_ != kNull) order_.push_back(touched_[std::size_t(DeleteMin())]);
      return;
    }
    nv.state = kScanned;
    // The arcs of the node most likely finished next, fetched while this
    // one's are relaxed: a search reads every node's arcs once, mostly from
    // memory.
    if (minRoot_ != kNull)
      PrefetchTwoLines(arcList + arcStart[std::size_t(touched_[std::size_t(minRoot_)])]);
    // A node reached the first time as in Reach, and a decreased key
    // cutting its node to the root list, on the heap's ends kept in locals
    // (stores to the records could otherwise change them for the compiler).
    Node* const nodes = nodes_.data();
    HeapNode* const heap = heap_.data();
    int minRoot = minRoot_, firstRoot = firstRoot_, lastRoot = lastRoot_;
    // The class of v's tree path, final now, from its parent's.
    const int vAt = int(nv.position);
    std::uint64_t* const own = kTrackClasses ? MakePathClass(nv) : nullptr;
    const Arc* const end = arcList + arcStart[std::size_t(v) + 1];
    for (const Arc* arc = arcList + arcStart[std::size_t(v)]; arc != end; ++arc) {
      const int u = arc->tail;
      Node& nu = nodes[std::size_t(u)];
      if (nu.state == kScanned) {
        if constexpr (kTrackClasses) {
          // Both ends finished: the loop the edge closes.
          const int edge = arc->side >> 1;
          const std::uint64_t* const other = ClassAt(int(nu.position));
          const std::uint64_t* const bits = edgeClasses_ + std::size_t(edge) * words_;
          std::uint64_t any = 0;
          for (std::size_t w = 0; w < words_; ++w) any |= own[w] ^ other[w] ^ bits[w];
          if (any != 0) {
            if (arc->side & 1)
              nonzeroLoopEdges_.push_back({edge, v, u});
            else
              nonzeroLoopEdges_.push_back({edge, u, v});
          }
        }
        continue;
      }
      const float d = dv + arc->length;
      if (nu.state == kUnreached) {
        // Where its arcs start is read when it is next to be finished.
        __builtin_prefetch(arcStart + u);
        const int at = int(touched_.size());
        touched_.push_back(u);
        nu.state = kInHeap;
        nu.key = d;
        nu.position = unsigned(at);
        HeapNode& h = heap[at];
        h = {kNull, kNull, kNull, kNull, d, 0};
        if (minRoot == kNull) {
          minRoot = firstRoot = lastRoot = at;
        } else {
          heap[lastRoot].right = at;
          h.left = lastRoot;
          lastRoot = at;
          if (heap[minRoot].key > d) minRoot = at;
        }
      } else if (nu.key > d) {
        const int at = int(nu.position);
        nu.key = d;
        HeapNode& h = heap[at];
        h.key = d;
        if (h.parent != kNull) {
          // Cut from its parent (a child: the root list's ends stay) and
          // appended to the root list.
          HeapNode& p = heap[h.parent];
          --p.rank;
          if (p.children == at) p.children = h.left;
          if (h.left != kNull) heap[h.left].right = h.right;
          if (h.right != kNull) heap[h.right].left = h.left;
          heap[lastRoot].right = at;
          h.left = lastRoot;
          h.right = kNull;
          h.parent = kNull;
          lastRoot = at;
        }
        if (heap[minRoot].key > d) minRoot = at;
      } else {
        continue;
      }
      nu.parentPosition = vAt + 1;
      nu.parentEdge = (arc->side >> 1) + 1;
    }
    minRoot_ = minRoot;
    firstRoot_ = firstRoot;
    lastRoot_ = lastRoot;
  }
}

void ShortestPathSearch::AddRoot(int at) {
  HeapNode& n = heap_[std::size_t(at)];
  heap_[std::size_t(lastRoot_)].right = at;
  n.left = lastRoot_;
  n.right = kNull;
  n.parent = kNull;
  lastRoot_ = at;
}

void ShortestPathSearch::Remove(int at) {
  HeapNode& n = heap_[std::size_t(at)];
  if (n.parent != kNull) {
    HeapNode& p = heap_[std::size_t(n.parent)];
    --p.rank;
    if (p.children == at) p.children = n.left;
  } else {
    if (firstRoot_ == at) firstRoot_ = n.right;
    if (lastRoot_ == at) lastRoot_ = n.left;
  }
  if (n.left != kNull) heap_[std::size_t(n.left)].right = n.right;
  if (n.right != kNull) heap_[std::size_t(n.right)].left = n.left;
  n.left = n.right = n.parent = kNull;
}

void ShortestPathSearch::Reach(int v, float key) {
  const int at = int(touched_.size());
  touched_.push_back(v);
  Node& node = nodes_[std::size_t(v)];
  node.state = kInHeap;
  node.key = key;
  node.position = unsigned(at);
  heap_[std::size_t(at)] = {kNull, kNull, kNull, kNull, key, 0};
  if (minRoot_ == kNull) {
    minRoot_ = firstRoot_ = lastRoot_ = at;
    return;
  }
  AddRoot(at);
  if (heap_[std::size_t(minRoot_)].key > key) minRoot_ = at;
}

int ShortestPathSearch::DeleteMin() {
  const int out = minRoot_;
  HeapNode* const heap = heap_.data();
  HeapNode& o = heap[std::size_t(out)];

  // The children of the minimum become roots, from the leftmost on: their
  // list, in its order, is appended to the root list as it is (the rightmost
  // child has no right neighbour).
  if (o.children != kNull) {
    const int rightmost = o.children;
    int child = rightmost;
    for (;;) {
      HeapNode& c = heap[std::size_t(child)];
      c.parent = kNull;
      if (c.left == kNull) break;
      child = c.left;
    }
    heap[std::size_t(lastRoot_)].right = child;
    heap[std::size_t(child)].left = lastRoot_;
    lastRoot_ = rightmost;
    o.children = kNull;
    o.rank = 0;
  }

  int first = firstRoot_;
  if (first == out) {
    if (o.right == kNull) {
      Remove(out);
      minRoot_ = kNull;
      return out;
    }
    first = o.right;
  }
  Remove(out);
  // The slots filled last time are cleared as bytes.
  if (highestSlot_ >= 0) std::memset(slots_.data(), 0, std::size_t(highestSlot_ + 1) * sizeof(int));

  // Find the new minimum and link roots of equal rank, in root list order.
  // Equal keys keep the stored root as the parent unless the other one is
  // the minimum, so the minimum always stays a root. The slots hold one
  // entry per possible rank (a tree has at most as many children as the
  // heap has nodes). The heap's fields are kept in locals here: stores to
  // the records could otherwise change them for the compiler.
  int* const slots = slots_.data();
  int minRoot = first, firstRoot = firstRoot_, lastRoot = lastRoot_, highest = -1;
  for (int root = first; root != kNull;) {
    const int next = heap[std::size_t(root)].right;
    if (heap[std::size_t(minRoot)].key > heap[std::size_t(root)].key) minRoot = root;
    for (int winner = root;;) {
      const int rank = heap[std::size_t(winner)].rank;
      const int other = slots[rank] - 1;
      if (other == kNull) {
        slots[rank] = winner + 1;
        highest = std::max(highest, rank);
        break;
      }
      slots[rank] = 0;
      int parent = winner, child = other;
      if (!(heap[std::size_t(other)].key > heap[std::size_t(winner)].key || winner == minRoot)) {
        parent = other;
        child = winner;
        winner = other;
      }
      // The child leaves the root list and becomes the parent's last child.
      HeapNode& c = heap[std::size_t(child)];
      if (c.left != kNull)
        heap[std::size_t(c.left)].right = c.right;
      else
        firstRoot = c.right;
      if (c.right != kNull)
        heap[std::size_t(c.right)].left = c.left;
      else
        lastRoot = c.left;
      c.parent = parent;
      c.right = kNull;
      HeapNode& p = heap[std::size_t(parent)];
      if (p.children == kNull) {
        c.left = kNull;
        p.rank = 1;
      } else {
        heap[std::size_t(p.children)].right = child;
        c.left = p.children;
        ++p.rank;
      }
      p.children = child;
    }
    root = next;
  }
  minRoot_ = minRoot;
  firstRoot_ = firstRoot;
  lastRoot_ = lastRoot;
  highestSlot_ = highest;
  return out;
}

void AccumulatePathClasses(const ShortestPathSearch& tree, const std::uint64_t* edgeClasses, std::size_t words,
                           std::uint64_t* classes) {
  const std::vector<int>& order = tree.treeOrder();
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + kAhead < order.size()) tree.PrefetchNode(order[i + kAhead]);
    const int v = order[i];
    std::uint64_t* const own = classes + std::size_t(v) * words;
    if (v == tree.source()) {
      std::fill(own, own + words, 0);
      continue;
    }
    const std::uint64_t* const parent = classes + std::size_t(tree.parentVertex(v)) * words;
    const std::uint64_t* const edge = edgeClasses + std::size_t(tree.parentEdge(v)) * words;
    for (std::size_t w = 0; w < words; ++w) own[w] = parent[w] ^ edge[w];
  }
}

}  // namespace loomik
