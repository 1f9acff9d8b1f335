#include "shortening/CanonicalLoops.h"

#include <algorithm>
#include <map>
#include <queue>
#include <utility>

#include "shortening/DijkstraAlgorithm.h"
#include "shortening/SearchGraph.h"
#include "shortening/Z2Algebra.h"

namespace loomik {
namespace {

/// dst ^= src over their common length (an edge without annotation adds nothing).
void XorInto(Annotation_Type& dst, const Annotation_Type& src) {
  const std::size_t n = std::min(dst.size(), src.size());
  for (std::size_t i = 0; i < n; ++i) dst[i] ^= src[i];
}

/// The best loop found so far of one homology class: the edge closing it
/// and its ends.
struct ClassCandidate {
  int a, b, edge;
  float length;
};

}  // namespace

void CandidatePool::Add(EdgeLoop loop, int nonTreeEdge, Annotation_Type annotation, float length) {
  sorted_loops.emplace(length, int(size()));
  canonical_loops.push_back(std::move(loop));
  non_tree_edges.push_back(nonTreeEdge);
  canonical_loops_annotation.push_back(std::move(annotation));
}

void canonical_loops_computing::SetEdgeWeights(const std::vector<float>& in_weight) {
  edge_weight_vec = in_weight;
  edge_flag_list.assign(_graphPtr ? std::size_t(_graphPtr->edge_size) : in_weight.size(), 0);
}

void canonical_loops_computing::compute_canonical_loops_fibo(CandidatePool& pool,
                                                             const edge_annotation_computing& edge_annotations_proxy) {
  if (base_pt_index.empty()) return;
  const std::size_t n = _graphPtr->vecNode.size();
  edge_flag_list.assign(_meshPtr->vecEdge.size(), 0);
  SearchGraph search = SearchGraph::FromMesh(*_meshPtr, edge_weight_vec);
  ShortestPathTree tree;
  tree.colors.assign(n, 0);
  tree.accumulated_parent_annotations.assign(n, Annotation_Type(std::size_t(edge_annotations_proxy.vec_size), 0));

  for (int s : base_pt_index) {
    search.ResetStates(FibonacciHeap::UNLABELED);
    // Fresh parents, so that no vertex keeps the tree of an earlier search.
    tree.parents_vertex.assign(n, -1);
    tree.parents_edge.assign(n, -1);
    DijkstraAlgorithm::DijkstraShortestPath(s, search.nodes(), FibonacciHeap::UNLABELED, FibonacciHeap::SCANNED,
                                            tree.parents_vertex, tree.parents_edge, tree.distance);
    for (std::size_t i = 0; i < n; ++i) {
      if (tree.parents_edge[i] >= 0) edge_flag_list[std::size_t(tree.parents_edge[i])] = 1;
      tree.colors[i] = 0;
    }
    tree.source = s;
    collect_non_tree_edge_cycles(tree, pool, edge_annotations_proxy);
  }
}

void canonical_loops_computing::collect_non_tree_edge_cycles(ShortestPathTree& tree, CandidatePool& pool,
                                                             const edge_annotation_computing& edge_annotations_proxy) {
  const std::vector<Annotation_Type>& edgeAnnotations = edge_annotations_proxy.edge_annotations;
  const std::size_t length = std::size_t(edge_annotations_proxy.vec_size);
  std::vector<Annotation_Type>& accumulated = tree.accumulated_parent_annotations;

  // The class of the tree path from the source to every vertex of the tree.
  const int s = tree.source;
  tree.colors[std::size_t(s)] = 1;
  accumulated[std::size_t(s)].assign(length, 0);
  std::queue<int> queue;
  queue.push(s);
  while (!queue.empty()) {
    const int u = queue.front();
    queue.pop();
    const _simpGraphNode_vec& node = _graphPtr->vecNode[std::size_t(u)];
    for (std::size_t k = 0; k < node.adjVertexIdVec.size(); ++k) {
      const std::size_t w = std::size_t(node.adjVertexIdVec[k]);
      const std::size_t e = std::size_t(node.adjEdgeIdVec[k]);
      if (!edge_flag_list[e] || tree.colors[w]) continue;
      accumulated[w] = accumulated[std::size_t(u)];
      XorInto(accumulated[w], edgeAnnotations[e]);
      tree.colors[w] = 1;
      queue.push(int(w));
    }
  }

  // The shortest loop of every nonzero class, closed by the first edge in id
  // order among equally short ones.
  std::map<Annotation_Type, int, Annotation_Type_LessThan> uniqueBitMap;  // class -> local index
  std::vector<ClassCandidate> candidates;
  std::vector<Annotation_Type> annotations;
  const std::vector<_SimpleMeshEdge>& edges = _meshPtr->vecEdge;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    if (edge_flag_list[k]) {
      edge_flag_list[k] = 0;
      continue;
    }
    const int a = edges[k].v0, b = edges[k].v1;
    if (!tree.colors[std::size_t(a)] || !tree.colors[std::size_t(b)]) continue;
    Annotation_Type q = accumulated[std::size_t(a)];
    XorInto(q, accumulated[std::size_t(b)]);
    XorInto(q, edgeAnnotations[k]);
    if (IsZero(q)) continue;
    const float loopLength = edge_weight_vec[k] + tree.distance[std::size_t(a)] + tree.distance[std::size_t(b)];
    const auto [it, added] = uniqueBitMap.emplace(q, int(candidates.size()));
    if (added) {
      candidates.push_back({a, b, int(k), loopLength});
      annotations.push_back(std::move(q));
    } else if (loopLength < candidates[std::size_t(it->second)].length) {
      candidates[std::size_t(it->second)] = {a, b, int(k), loopLength};
    }
  }

  SortedLoops sorted;
  for (std::size_t i = 0; i < candidates.size(); ++i) sorted.emplace(candidates[i].length, int(i));

  for (int idx : ExtractShortestBasisFromCycleSets(_genus, annotations, sorted, edge_annotations_proxy)) {
    const ClassCandidate& c = candidates[std::size_t(idx)];
    // Both tree paths go up to the source; stored as a set, the part they
    // share appears once.
    EdgeLoop loop{c.edge};
    for (int end : {c.a, c.b})
      for (int v = end; tree.parents_vertex[std::size_t(v)] != -1; v = tree.parents_vertex[std::size_t(v)])
        loop.insert(tree.parents_edge[std::size_t(v)]);
    pool.Add(std::move(loop), c.edge, annotations[std::size_t(idx)], c.length);
  }
}

std::vector<int> canonical_loops_computing::ExtractShortestBasisFromCycleSets(
    int genus, const std::vector<Annotation_Type>& canonical_loops_annotation, const SortedLoops& sorted_loops,
    const edge_annotation_computing& edge_annotations_proxy) const {
  std::vector<int> shortest_basis_indices;
  const std::size_t wanted = std::size_t(2 * std::max(genus, 0));
  if (wanted == 0) return shortest_basis_indices;
  Z2EchelonBasis picked(std::size_t(std::max(edge_annotations_proxy.vec_size, 0)));
  for (const auto& [loopLength, idx] : sorted_loops) {
    if (!picked.Insert(canonical_loops_annotation[std::size_t(idx)])) continue;
    shortest_basis_indices.push_back(idx);
    if (shortest_basis_indices.size() == wanted) break;
  }
  return shortest_basis_indices;
}

}  // namespace loomik
