/*
 * Lays out the mesh's edges as a flat arc table and keeps the nodes of the cover, which Run makes
 * through NodeAt as it reaches them. One index serves a node in nodes_ and sheets_, and the nodes
 * of one vertex form a list headed in firstLift_. LoopEdges follows the parent links of the latest
 * Run, so it must be called before the next.
 */
#include "shortening/SubspaceCoverSearch.h"

#include <algorithm>

namespace loomik {

VertexArcs::VertexArcs(const Surface& mesh, const std::vector<float>& weights) : start(mesh.vertices.size() + 1, 0) {
  for (const MeshEdge& edge : mesh.edges) {
    ++start[std::size_t(edge.v0) + 1];
    ++start[std::size_t(edge.v1) + 1];
  }
  // Turns counts into offsets: degrees 2, 1, 1 give start 0, 2, 3, 4.
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) start[v + 1] += start[v];
  arcs.resize(start.back());
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (std::size_t e = 0; e < mesh.edges.size(); ++e) {
    const int a = mesh.edges[e].v0, b = mesh.edges[e].v1;
    arcs[next[std::size_t(a)]++] = {b, int(e), weights[e]};
    arcs[next[std::size_t(b)]++] = {a, int(e), weights[e]};
  }
}

SubspaceCoverSearch::SubspaceCoverSearch(const Surface& mesh, const std::vector<float>& weights,
                                         std::vector<std::uint64_t> edgeClasses, std::size_t words,
                                         std::vector<std::uint64_t> edgeSheets, std::size_t sheetWords)
    : graph_(mesh, weights),
      edgeClasses_(std::move(edgeClasses)),
      edgeSheets_(std::move(edgeSheets)),
      words_(words),
      sheetWords_(sheetWords),
      firstLift_(mesh.vertices.size(), -1),
      firstStamp_(mesh.vertices.size(), 0) {}

int SubspaceCoverSearch::NodeAt(int v, const std::uint64_t* sheet, std::size_t nodeCap) {
  int& first = firstLift_[std::size_t(v)];
  // An old stamp marks a list head left by an earlier search, so Run need not reset every vertex.
  if (firstStamp_[std::size_t(v)] != stamp_) {
    firstStamp_[std::size_t(v)] = stamp_;
    first = -1;
  }
  for (int n = first; n >= 0; n = nodes_[std::size_t(n)].nextLift)
    if (std::equal(sheet, sheet + sheetWords_, sheets_.begin() + std::ptrdiff_t(std::size_t(n) * sheetWords_))) return n;
  if (nodes_.size() >= nodeCap) return -1;
  Node node;
  node.vertex = v;
  node.nextLift = first;
  // Run clears nodes_ but not sheets_; this drops leftover sheets so the new one lands at its
  // node's index.
  sheets_.resize(nodes_.size() * sheetWords_);
  sheets_.insert(sheets_.end(), sheet, sheet + sheetWords_);
  first = int(nodes_.size());
  nodes_.push_back(node);
  return first;
}

EdgeLoop SubspaceCoverSearch::LoopEdges(int a, int b, int edge) const {
  EdgeLoop edges;
  // An edge met twice is removed, so the stretch both tree paths share cancels out.
  const auto toggle = [&edges](int e) {
    if (!edges.insert(e).second) edges.erase(e);
  };
  toggle(edge);
  for (int end : {a, b})
    for (int n = end; nodes_[std::size_t(n)].parent >= 0; n = nodes_[std::size_t(n)].parent)
      toggle(nodes_[std::size_t(n)].parentEdge);
  return edges;
}

}  // namespace loomik
