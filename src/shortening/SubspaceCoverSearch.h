#pragma once

// Shortest-path searches in the cover of a surface's edge graph that unwraps
// the homology classes outside a subspace S of H1(surface; Z2). A node of the
// cover is a vertex with a sheet: the coordinates, along a complement of S,
// of the class of a walk from the source to the vertex; an edge leads from
// sheet x to sheet x + (the edge's own coordinates). A closed walk through
// the source lifts to a closed walk exactly when its class lies in S, so
// every loop that a tree grown from the source's node closes with one
// non-tree edge has its class in S; and, as in the plain graph, the
// shortest closed walk through the source whose class lies in S but outside
// a given subspace of S is such a loop (the class of any closed walk in the
// cover is the sum of the classes of its non-tree edges' loops, each no
// longer than the walk). Nodes are made as the search reaches them, so a
// search bounded at a radius touches only the sheets it needs.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

#include "common/EdgeLoop.h"
#include "mesh/Surface.h"

namespace loomik {

/// The arcs out of every vertex of a mesh's edge graph: both directions of
/// each edge, weighing the edge's weight.
struct VertexArcs {
  struct Arc {
    int head, edge;
    float length;
  };
  VertexArcs(const Surface& mesh, const std::vector<float>& weights);
  std::vector<std::size_t> start;  ///< the arcs out of vertex v are arcs[start[v]] .. arcs[start[v + 1] - 1]
  std::vector<Arc> arcs;
};

class SubspaceCoverSearch {
 public:
  /// The cover of the mesh's edge graph with edges weighing `weights` (per
  /// edge id); `edgeClasses` holds each edge's class packed in `words`
  /// 64-bit words, `edgeSheets` each edge's coordinates along the
  /// complement of S, one bit each, packed in `sheetWords` words.
  SubspaceCoverSearch(const Surface& mesh, const std::vector<float>& weights, std::vector<std::uint64_t> edgeClasses,
                      std::size_t words, std::vector<std::uint64_t> edgeSheets, std::size_t sheetWords);

  /// Grows the tree from the source vertex's node on sheet 0 up to
  /// `radius`, and calls closing(length, packed class, node a, node b, edge)
  /// once for every non-tree edge between two finished nodes whose loop
  /// (that edge and the tree paths from its ends) has a class other than 0,
  /// with the loop's length and class (which lies in S). Returns false, with the search
  /// cut short, when it would make more than `nodeCap` nodes.
  template <class Closing>
  bool Run(int source, float radius, std::size_t nodeCap, Closing&& closing);

  /// The finished nodes of the last search, in the order they were finished.
  const std::vector<int>& finished() const { return finished_; }
  int vertex(int node) const { return nodes_[std::size_t(node)].vertex; }
  float distance(int node) const { return nodes_[std::size_t(node)].distance; }

  /// The edges that the loop closed by `edge` between nodes a and b passes
  /// an odd number of times: a set of edges with an even number at every
  /// vertex, of the loop's class.
  EdgeLoop LoopEdges(int a, int b, int edge) const;

 private:
  struct Node {
    int vertex = -1;
    float distance = std::numeric_limits<float>::infinity();
    int parent = -1, parentEdge = -1;
    int nextLift = -1;  ///< next node of the same vertex, or -1
    bool finished = false;
  };

  /// The node of vertex v on the given sheet (sheetWords_ words), made
  /// when missing (-1 when that would pass the cap).
  int NodeAt(int v, const std::uint64_t* sheet, std::size_t nodeCap);

  VertexArcs graph_;
  std::vector<std::uint64_t> edgeClasses_, edgeSheets_;
  std::size_t words_, sheetWords_;

  std::vector<Node> nodes_;
  std::vector<std::uint64_t> pathClasses_;  ///< class of each node's tree path, words_ words per node
  std::vector<std::uint64_t> sheets_;       ///< sheet of each node, sheetWords_ words per node
  std::vector<std::uint64_t> nextSheet_;
  std::vector<int> firstLift_;              ///< first node of each vertex when firstStamp_ is current
  std::vector<unsigned> firstStamp_;
  unsigned stamp_ = 0;
  std::vector<int> finished_;
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap_;
  std::vector<std::uint64_t> closingClass_;
};

template <class Closing>
bool SubspaceCoverSearch::Run(int source, float radius, std::size_t nodeCap, Closing&& closing) {
  ++stamp_;
  nodes_.clear();
  finished_.clear();
  heap_ = {};
  nextSheet_.assign(sheetWords_, 0);
  const int root = NodeAt(source, nextSheet_.data(), nodeCap);
  nodes_[std::size_t(root)].distance = 0;
  heap_.emplace(0.0f, root);
  while (!heap_.empty()) {
    const auto [d, n] = heap_.top();
    if (d > radius) break;
    heap_.pop();
    if (nodes_[std::size_t(n)].finished || d > nodes_[std::size_t(n)].distance) continue;
    nodes_[std::size_t(n)].finished = true;
    finished_.push_back(n);
    const Node node = nodes_[std::size_t(n)];
    pathClasses_.resize(nodes_.size() * words_);
    std::uint64_t* own = pathClasses_.data() + std::size_t(n) * words_;
    for (std::size_t w = 0; w < words_; ++w)
      own[w] = node.parent < 0 ? 0
                               : pathClasses_[std::size_t(node.parent) * words_ + w] ^
                                     edgeClasses_[std::size_t(node.parentEdge) * words_ + w];
    for (std::size_t a = graph_.start[std::size_t(node.vertex)]; a < graph_.start[std::size_t(node.vertex) + 1]; ++a) {
      const VertexArcs::Arc arc = graph_.arcs[a];
      for (std::size_t w = 0; w < sheetWords_; ++w)
        nextSheet_[w] = sheets_[std::size_t(n) * sheetWords_ + w] ^ edgeSheets_[std::size_t(arc.edge) * sheetWords_ + w];
      const int m = NodeAt(arc.head, nextSheet_.data(), nodeCap);
      if (m < 0) return false;
      Node& other = nodes_[std::size_t(m)];
      if (!other.finished) {
        if (d + arc.length < other.distance) {
          other.distance = d + arc.length;
          other.parent = n;
          other.parentEdge = arc.edge;
          heap_.emplace(other.distance, m);
        }
        continue;
      }
      if (m == node.parent && arc.edge == node.parentEdge) continue;
      const std::uint64_t* theirs = pathClasses_.data() + std::size_t(m) * words_;
      own = pathClasses_.data() + std::size_t(n) * words_;
      closingClass_.resize(words_);
      std::uint64_t any = 0;
      for (std::size_t w = 0; w < words_; ++w)
        any |= closingClass_[w] = own[w] ^ theirs[w] ^ edgeClasses_[std::size_t(arc.edge) * words_ + w];
      if (any != 0)
        closing(d + arc.length + other.distance, closingClass_.data(), n, m, arc.edge);
    }
  }
  return true;
}

}  // namespace loomik
