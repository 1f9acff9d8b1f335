#pragma once

#include <utility>
#include <vector>

#include "reeb/HeightOrder.h"
#include "reeb/IndexList.h"

namespace loomik {

/// Disjoint sets of mesh vertices, each kept in the height order (height,
/// then vertex index) as a treap whose nodes are the vertices themselves. A
/// set is named by its root vertex, kNoIndex for the empty set. Priorities
/// are a fixed hash of the vertex id, so the shapes are reproducible.
class VertexTreaps {
 public:
  /// Room for vertices 0 ... heights.size() - 1, each in no set yet.
  explicit VertexTreaps(const std::vector<double>& heights);

  /// The set holding only v (which must be in no set).
  int Singleton(int v);

  /// The union of two sets when every vertex of low lies below every vertex of high.
  int Join(int low, int high);

  /// Splits a set into the vertices below v and those above v (v not in it).
  std::pair<int, int> Split(int root, int v);

  /// The union of two disjoint sets.
  int Unite(int a, int b);

  /// Appends the vertices of a set to out, from the lowest up.
  void AppendInOrder(int root, std::vector<int>& out) const;

 private:
  bool IsBelow(int u, int v) const { return loomik::IsBelow(height_, u, v); }

  const double* height_;
  std::vector<unsigned> priority_;
  std::vector<int> left_, right_;
};

}  // namespace loomik
