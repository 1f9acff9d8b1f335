#pragma once

// Candidate loops through base vertices. From every base vertex a
// shortest-path tree is grown over the weighted mesh graph; each edge outside
// the tree closes a loop (tree path, edge, tree path back). Of these loops the
// shortest one per nonzero homology class is kept, and of those greedily the
// shortest independent ones, at most 2g per base vertex. They are appended to
// a pool that the caller keeps across all its passes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "mesh/SimpleMesh.h"
#include "shortening/Annotation.h"
#include "shortening/EdgeAnnotationComputing.h"
#include "shortening/MeshGraph.h"
#include "shortening/ShortestPathSearch.h"

namespace loomik {

/// The candidate loops found so far, only ever appended to. Entry i of the
/// three arrays describes candidate i; sorted_loops orders the candidates
/// by (length, index).
struct CandidatePool {
  std::vector<EdgeLoop> canonical_loops;                    ///< the loop's distinct edge ids
  std::vector<int> non_tree_edges;                          ///< the edge that closes it
  std::vector<Annotation_Type> canonical_loops_annotation;  ///< its homology class
  SortedLoops sorted_loops;

  std::size_t size() const { return canonical_loops.size(); }
  /// Appends one candidate of the given length.
  void Add(EdgeLoop loop, int nonTreeEdge, Annotation_Type annotation, float length);
};

class canonical_loops_computing {
 public:
  void SetGraphPtr(const _simpGraph_vec* graph) { _graphPtr = graph; }
  void SetMeshPtr(const _SimpleMesh* mesh) {
    _meshPtr = mesh;
    searches_.clear();
  }
  /// The base vertices of the next call.
  void SetBasePointArray(const std::vector<int>& vertices) { base_pt_index = vertices; }
  void SetMeshGenus(int genus) { _genus = genus; }
  /// The number of searches run at once (at least 1); the loops found do
  /// not depend on it.
  void SetThreadCount(int threads) { threads_ = threads < 1 ? 1 : threads; }
  /// One weight per mesh edge; set after the graph.
  void SetEdgeWeights(const std::vector<float>& in_weight);

  /// Grows one shortest-path tree from every base vertex and adds the loops
  /// it closes to the pool, base vertex after base vertex in order (with
  /// several threads, the trees of consecutive base vertices are grown at
  /// once). A base vertex listed twice adds its loops twice.
  void compute_canonical_loops_fibo(CandidatePool& pool, const edge_annotation_computing& edge_annotations_proxy);

  /// Of the candidates in `sorted_loops` (ascending), the indices of the
  /// shortest independent ones, at most 2 genus of them, in the order taken.
  std::vector<int> ExtractShortestBasisFromCycleSets(int genus,
                                                     const std::vector<Annotation_Type>& canonical_loops_annotation,
                                                     const SortedLoops& sorted_loops,
                                                     const edge_annotation_computing& edge_annotations_proxy) const;

  const _simpGraph_vec* _graphPtr = nullptr;
  const _SimpleMesh* _meshPtr = nullptr;
  std::vector<int> base_pt_index;
  std::vector<float> edge_weight_vec;
  int _genus = 0;

 private:
  /// One loop chosen from a tree, to be added to the pool.
  struct TreeLoop {
    EdgeLoop loop;
    int nonTreeEdge;
    Annotation_Type annotation;
    float length;
  };
  /// What one thread works on: its own search and the class of the tree
  /// path from the source to every vertex, packed like the edge annotations.
  struct Worker {
    ShortestPathSearch search;
    std::vector<std::uint64_t> accumulated;
  };

  /// The loops closed by the edges outside the tree of the worker's last
  /// search (an edge with an end outside the tree closes none): the
  /// shortest per nonzero class, and of those the shortest independent ones.
  std::vector<TreeLoop> LoopsOfTree(Worker& worker, const std::vector<std::uint64_t>& packedEdgeAnnotations,
                                    std::size_t words, const edge_annotation_computing& edge_annotations_proxy) const;

  int threads_ = 1;
  /// One per thread, built at the first call and kept while the mesh and
  /// the weights stay the same.
  std::vector<std::unique_ptr<Worker>> searches_;
};

}  // namespace loomik
