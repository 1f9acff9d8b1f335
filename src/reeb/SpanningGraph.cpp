/*
 * Stores an undirected multigraph as adjacency lists per node plus a separate list of weighted
 * edges, and splits those edges into a maximum spanning tree and the rest. Kruskal sorts the
 * weighted list in place, reads it from the back and tracks components with disjoint sets.
 * ComputeLoopBasis then copies the tree arcs into a second graph on the same node indices,
 * searches it from one end of a left-over arc and looks up the arc ids along the parent chain.
 */
#include "reeb/SpanningGraph.h"

#include <boost/pending/disjoint_sets.hpp>
#include <queue>

#include "common/FatalError.h"

namespace loomik {
namespace {

// Compares weights alone, so the order of equal weights comes from the exact moves of the heap
// sort, and that order can decide which of them KruskalAlg puts in the tree.
bool FourCompLessThan(const WeightedArc& a, const WeightedArc& b) { return a.first < b.first; }

/// Sift step of the heap sort: fills the hole at `hole` (heap of length len)
/// with `value`, first pushing the hole down to a leaf along the larger
/// children, then letting the value rise, never above `top`.
void SiftDown(std::vector<WeightedArc>& heap, std::ptrdiff_t hole, std::ptrdiff_t len, WeightedArc value) {
  const std::ptrdiff_t top = hole;
  std::ptrdiff_t child = hole;
  while (child < (len - 1) / 2) {
    child = 2 * (child + 1);  // right child, unless the left one is strictly larger
    if (FourCompLessThan(heap[child], heap[child - 1])) --child;
    heap[hole] = heap[child];
    hole = child;
  }
  // With len 6 and the hole at 2, the loop above stops because 2 is not below (6 - 1) / 2; the
  // only child is 5, so its value moves up and the hole becomes 5.
  if ((len & 1) == 0 && child == (len - 2) / 2) {  // a last parent with only a left child
    child = 2 * (child + 1);
    heap[hole] = heap[child - 1];
    hole = child - 1;
  }
  std::ptrdiff_t parent = (hole - 1) / 2;
  while (hole > top && FourCompLessThan(heap[parent], value)) {
    heap[hole] = heap[parent];
    hole = parent;
    parent = (hole - 1) / 2;
  }
  heap[hole] = value;
}

}  // namespace

void SpanningGraph::AddNode(int reebNode) {
  SpanningGraphNode node;
  node.reebNode = reebNode;
  nodes.push_back(node);
}

void SpanningGraph::InitNodes(int n) {
  for (int i = 0; i < n; ++i) {
    SpanningGraphNode node;
    node.reebNode = i;
    node.value = float(i);
    nodes.push_back(node);
  }
}

// Entry k of adjVertexIdVec and entry k of adjArcIdVec describe the same edge, so both lists must
// grow together. No weight is recorded here, so KruskalAlg does not see an edge added this way.
void SpanningGraph::AddEdge(int i, int j, int eid) {
  nodes[i].adjVertexIdVec.push_back(j);
  nodes[j].adjVertexIdVec.push_back(i);
  nodes[i].adjArcIdVec.push_back(eid);
  nodes[j].adjArcIdVec.push_back(eid);
  ++edgeCount;
}

void SpanningGraph::AddEdgeW(int i, int j, int eid, float w) {
  AddEdge(i, j, eid);
  edgeWeights.push_back({w, {eid, {i, j}}});
}

void SpanningGraph::SortEdges() {
  std::vector<WeightedArc>& v = edgeWeights;
  const std::ptrdiff_t len = std::ptrdiff_t(v.size());
  if (len < 2) return;
  for (std::ptrdiff_t parent = (len - 2) / 2;; --parent) {
    SiftDown(v, parent, len, v[parent]);
    if (parent == 0) break;
  }
  for (std::ptrdiff_t last = len - 1; last > 0; --last) {
    // The last value must be copied out before the maximum takes its slot; the heap then shrinks
    // to `last` entries and the sorted tail stays untouched.
    const WeightedArc saved = v[last];
    v[last] = v[0];
    SiftDown(v, 0, last, saved);
  }
}

void SpanningGraph::KruskalAlg(std::vector<GraphArc>& tree, std::vector<GraphArc>& nonTreeArcs) {
  SortEdges();
  const std::size_t n = nodes.size();
  std::vector<std::size_t> rank(n, 0), parent(n);
  boost::disjoint_sets<std::size_t*, std::size_t*> sets(rank.data(), parent.data());
  for (std::size_t v = 0; v < n; ++v) sets.make_set(v);

  // The zero case keeps the unsigned n - 1 from wrapping. On a disconnected graph this size is not
  // reached, so every edge is tested and the result is a forest.
  const std::size_t treeSize = n == 0 ? 0 : n - 1;
  for (auto it = edgeWeights.rbegin(); it != edgeWeights.rend(); ++it) {
    const GraphArc& arc = it->second;
    if (tree.size() >= treeSize) {
      nonTreeArcs.push_back(arc);
      continue;
    }
    const std::size_t a = sets.find_set(std::size_t(arc.second.first));
    const std::size_t b = sets.find_set(std::size_t(arc.second.second));
    if (a == b) {
      nonTreeArcs.push_back(arc);
    } else {
      tree.push_back(arc);
      // link expects set representatives, which a and b are after find_set.
      sets.link(a, b);
    }
  }
}

void SpanningGraph::BreathFirstSearch(int sourceVertex, std::vector<int>& parents) const {
  parents.assign(nodes.size(), -1);
  std::vector<bool> reached(nodes.size(), false);
  std::queue<int> queue;
  reached[sourceVertex] = true;
  queue.push(sourceVertex);
  while (!queue.empty()) {
    const int v = queue.front();
    queue.pop();
    for (int w : nodes[v].adjVertexIdVec) {
      if (reached[w]) continue;
      // Marked when queued, not when taken out, so a node enters the queue once and keeps its
      // first parent.
      reached[w] = true;
      parents[w] = v;
      queue.push(w);
    }
  }
}

int SpanningGraph::ArcId(int i, int j) const {
  const bool scanI = nodes[i].adjArcIdVec.size() <= nodes[j].adjArcIdVec.size();
  const SpanningGraphNode& node = nodes[scanI ? i : j];
  const int other = scanI ? j : i;
  // Among parallel edges the first one added wins, whichever end is scanned, since AddEdge appends
  // to both ends in the same order.
  for (std::size_t k = 0; k < node.adjVertexIdVec.size(); ++k)
    if (node.adjVertexIdVec[k] == other) return node.adjArcIdVec[k];
  throw FatalError({"No edge connect this two vertices"}, kExitInternal);
}

}  // namespace loomik
