/*
 * Keeps disjoint vertex sets as treaps, ordered by height and heap-ordered by hashed priority,
 * with all links in two arrays shared by every set. Joining, splitting and uniting relink these
 * arrays in place, so callers must continue with the returned roots and drop the old ones.
 */
#include "reeb/VertexTreaps.h"

#include <cstdint>

namespace loomik {
namespace {

/// A well-mixed 32-bit hash of a vertex id (the finaliser of MurmurHash3).
unsigned Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x85ebca6bu;
  x ^= x >> 13;
  x *= 0xc2b2ae35u;
  x ^= x >> 16;
  return x;
}

}  // namespace

// Only a pointer to the heights is kept, so the caller's vector must outlive this object and not
// reallocate.
VertexTreaps::VertexTreaps(const std::vector<double>& heights)
    : height_(heights.data()),
      priority_(heights.size()),
      left_(heights.size(), kNoIndex),
      right_(heights.size(), kNoIndex) {
  for (std::size_t v = 0; v < heights.size(); ++v) priority_[v] = Mix(std::uint32_t(v) + 0x9e3779b9u);
}

int VertexTreaps::Singleton(int v) {
  left_[v] = right_[v] = kNoIndex;
  return v;
}

int VertexTreaps::Join(int low, int high) {
  if (low == kNoIndex) return high;
  if (high == kNoIndex) return low;
  if (priority_[low] > priority_[high]) {
    right_[low] = Join(right_[low], high);
    return low;
  }
  left_[high] = Join(low, left_[high]);
  return high;
}

std::pair<int, int> VertexTreaps::Split(int root, int v) {
  if (root == kNoIndex) return {kNoIndex, kNoIndex};
  // A root below v has its whole left subtree below v too, so only the right subtree needs
  // splitting.
  if (IsBelow(root, v)) {
    const auto [below, above] = Split(right_[root], v);
    right_[root] = below;
    return {root, above};
  }
  const auto [below, above] = Split(left_[root], v);
  left_[root] = above;
  return {below, root};
}

int VertexTreaps::Unite(int a, int b) {
  if (a == kNoIndex) return b;
  if (b == kNoIndex) return a;
  // The higher priority must become the root to keep the heap order; the other set is then split
  // around it.
  if (priority_[a] < priority_[b]) std::swap(a, b);
  const auto [below, above] = Split(b, a);
  left_[a] = Unite(left_[a], below);
  right_[a] = Unite(right_[a], above);
  return a;
}

void VertexTreaps::AppendInOrder(int root, std::vector<int>& out) const {
  std::vector<int> stack;
  for (int v = root; v != kNoIndex || !stack.empty();) {
    if (v != kNoIndex) {
      stack.push_back(v);
      v = left_[v];
    } else {
      v = stack.back();
      stack.pop_back();
      out.push_back(v);
      v = right_[v];
    }
  }
}

}  // namespace loomik
