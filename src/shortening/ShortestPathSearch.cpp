#include "shortening/ShortestPathSearch.h"

#include <algorithm>
#include <limits>

namespace loomik {

ShortestPathSearch::ShortestPathSearch(int nodeCount, const std::vector<std::pair<int, int>>& edges,
                                       const std::vector<float>& weights)
    : arcStart_(std::size_t(nodeCount) + 1, 0),
      links_(std::size_t(nodeCount)),
      key_(std::size_t(nodeCount), std::numeric_limits<float>::max()),
      state_(std::size_t(nodeCount), kUnreached),
      slots_(100, kNull),
      parentVertex_(std::size_t(nodeCount), -1),
      parentEdge_(std::size_t(nodeCount), -1) {
  for (const auto& [a, b] : edges) {
    ++arcStart_[std::size_t(a) + 1];
    ++arcStart_[std::size_t(b) + 1];
  }
  for (std::size_t v = 1; v < arcStart_.size(); ++v) arcStart_[v] += arcStart_[v - 1];
  std::vector<int> next(arcStart_.begin(), arcStart_.end() - 1);
  arcTail_.resize(2 * edges.size());
  arcLength_.resize(2 * edges.size());
  arcEdge_.resize(2 * edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const auto [a, b] = edges[i];
    for (const auto& [tail, head] : {std::pair{a, b}, std::pair{b, a}}) {
      const std::size_t arc = std::size_t(next[std::size_t(head)]++);
      arcTail_[arc] = tail;
      arcLength_[arc] = weights[i];
      arcEdge_[arc] = int(i);
    }
  }
  order_.reserve(std::size_t(nodeCount));
}

ShortestPathSearch ShortestPathSearch::FromMesh(const _SimpleMesh& mesh, const std::vector<float>& weights) {
  std::vector<std::pair<int, int>> edges;
  edges.reserve(mesh.vecEdge.size());
  for (const _SimpleMeshEdge& e : mesh.vecEdge) edges.emplace_back(e.v0, e.v1);
  return ShortestPathSearch(int(mesh.vecVertex.size()), edges, weights);
}

void ShortestPathSearch::Run(int source) {
  std::fill(state_.begin(), state_.end(), kUnreached);
  std::fill(parentVertex_.begin(), parentVertex_.end(), -1);
  std::fill(parentEdge_.begin(), parentEdge_.end(), -1);
  order_.clear();
  source_ = source;

  const std::size_t s = std::size_t(source);
  state_[s] = kInHeap;
  key_[s] = 0;
  Insert(source);

  constexpr float kUnreachable = std::numeric_limits<float>::max();
  while (minRoot_ != kNull) {
    const int v = DeleteMin();
    const float dv = key_[std::size_t(v)];
    order_.push_back(v);
    if (dv == kUnreachable) break;
    state_[std::size_t(v)] = kScanned;
    for (int arc = arcStart_[std::size_t(v)]; arc < arcStart_[std::size_t(v) + 1]; ++arc) {
      const int u = arcTail_[std::size_t(arc)];
      const std::size_t ui = std::size_t(u);
      if (state_[ui] == kScanned) continue;
      const float d = dv + arcLength_[std::size_t(arc)];
      if (state_[ui] == kUnreached) {
        state_[ui] = kInHeap;
        key_[ui] = d;
        Insert(u);
      } else if (key_[ui] > d) {
        DecreaseKey(d, u);
      } else {
        continue;
      }
      parentVertex_[ui] = v;
      parentEdge_[ui] = arcEdge_[std::size_t(arc)];
    }
  }
  // Nodes left in the heap when the search stops at the largest float were
  // reached (their parents are scanned): they stay in the tree, after the
  // scanned ones. Every node ends detached for the next search.
  while (minRoot_ != kNull) order_.push_back(DeleteMin());
}

void ShortestPathSearch::AddChild(int node, int child) {
  Links& n = links_[std::size_t(node)];
  Links& c = links_[std::size_t(child)];
  if (n.children == kNull) {
    n.children = child;
    c.parent = node;
    n.rank = 1;
    return;
  }
  const int last = RightMost(n.children);
  links_[std::size_t(last)].right = child;
  c.left = last;
  c.right = kNull;
  c.parent = node;
  ++n.rank;
}

void ShortestPathSearch::AddSibling(int node, int sibling) {
  const int last = RightMost(node);
  const int parent = links_[std::size_t(node)].parent;
  links_[std::size_t(last)].right = sibling;
  Links& s = links_[std::size_t(sibling)];
  s.left = last;
  s.right = kNull;
  s.parent = parent;
  if (parent != kNull) ++links_[std::size_t(parent)].rank;
}

void ShortestPathSearch::Remove(int node) {
  Links& n = links_[std::size_t(node)];
  if (n.parent != kNull) {
    Links& p = links_[std::size_t(n.parent)];
    --p.rank;
    p.children = n.left != kNull ? n.left : n.right;
  }
  if (n.left != kNull) links_[std::size_t(n.left)].right = n.right;
  if (n.right != kNull) links_[std::size_t(n.right)].left = n.left;
  n.left = n.right = n.parent = kNull;
}

int ShortestPathSearch::LeftMost(int node) const {
  while (links_[std::size_t(node)].left != kNull) node = links_[std::size_t(node)].left;
  return node;
}

int ShortestPathSearch::RightMost(int node) const {
  while (links_[std::size_t(node)].right != kNull) node = links_[std::size_t(node)].right;
  return node;
}

void ShortestPathSearch::Insert(int node) {
  if (minRoot_ == kNull) {
    minRoot_ = node;
    return;
  }
  AddSibling(minRoot_, node);
  if (key_[std::size_t(minRoot_)] > key_[std::size_t(node)]) minRoot_ = node;
}

int ShortestPathSearch::DeleteMin() {
  const int out = minRoot_;

  // The children of the minimum become roots.
  const int firstChild = links_[std::size_t(out)].children;
  for (int child = firstChild != kNull ? LeftMost(firstChild) : kNull; child != kNull;) {
    const int next = links_[std::size_t(child)].right;
    Remove(child);
    AddSibling(out, child);
    child = next;
  }

  int first = LeftMost(out);
  if (first == out) {
    if (links_[std::size_t(out)].right == kNull) {
      Remove(out);
      minRoot_ = kNull;
      return out;
    }
    first = links_[std::size_t(out)].right;
  }
  Remove(out);
  minRoot_ = first;
  if (highestSlot_ >= 0) std::fill(slots_.begin(), slots_.begin() + highestSlot_ + 1, kNull);
  highestSlot_ = -1;

  // Find the new minimum and link roots of equal rank.
  for (int root = first; root != kNull;) {
    const int next = links_[std::size_t(root)].right;
    if (key_[std::size_t(minRoot_)] > key_[std::size_t(root)]) minRoot_ = root;
    Link(root);
    root = next;
  }
  return out;
}

void ShortestPathSearch::DecreaseKey(float key, int node) {
  key_[std::size_t(node)] = key;
  if (links_[std::size_t(node)].parent != kNull) {
    Remove(node);
    AddSibling(minRoot_, node);
  }
  if (key_[std::size_t(minRoot_)] > key) minRoot_ = node;
}

void ShortestPathSearch::Link(int root) {
  // Equal keys keep the stored node as the parent unless the other one is
  // the minimum, so the minimum always stays a root.
  int winner = root;
  while (Slot(links_[std::size_t(winner)].rank) != kNull) {
    int& slot = Slot(links_[std::size_t(winner)].rank);
    const int other = slot;
    slot = kNull;
    if (key_[std::size_t(other)] > key_[std::size_t(winner)] || winner == minRoot_) {
      Remove(other);
      AddChild(winner, other);
    } else {
      Remove(winner);
      AddChild(other, winner);
      winner = other;
    }
  }
  Slot(links_[std::size_t(winner)].rank) = winner;
}

int& ShortestPathSearch::Slot(int rank) {
  const std::size_t i = std::size_t(rank);
  if (i >= slots_.size()) slots_.resize(std::max(i + 1, 2 * slots_.size()), kNull);
  highestSlot_ = std::max(highestSlot_, rank);
  return slots_[i];
}

}  // namespace loomik
