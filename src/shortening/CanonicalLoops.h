#pragma once

// Candidate loops through base vertices. From every base vertex a
// shortest-path tree is grown over the weighted mesh graph; each edge outside
// the tree closes a loop (tree path, edge, tree path back). Of these loops the
// shortest one per nonzero homology class is kept, and of those greedily the
// shortest independent ones, at most 2g per base vertex. They are appended to
// a pool that the caller keeps across all its passes.

#include <cstddef>
#include <vector>

#include "mesh/SimpleMesh.h"
#include "shortening/Annotation.h"
#include "shortening/EdgeAnnotationComputing.h"
#include "shortening/MeshGraph.h"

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

/// A shortest-path tree from one base vertex and what is accumulated along it.
/// Entries of vertices the search did not reach are not meaningful: colors
/// tells which vertices the tree holds.
struct ShortestPathTree {
  int source = -1;
  std::vector<int> parents_vertex;    ///< previous vertex on the path from source, -1 at the source
  std::vector<int> parents_edge;      ///< mesh edge to that vertex, -1 at the source
  std::vector<float> distance;        ///< path length from source
  std::vector<unsigned char> colors;  ///< 1 for vertices the tree reaches from source
  std::vector<Annotation_Type> accumulated_parent_annotations;  ///< class of the tree path from source
};

class canonical_loops_computing {
 public:
  void SetGraphPtr(const _simpGraph_vec* graph) { _graphPtr = graph; }
  void SetMeshPtr(const _SimpleMesh* mesh) { _meshPtr = mesh; }
  /// The base vertices of the next call.
  void SetBasePointArray(const std::vector<int>& vertices) { base_pt_index = vertices; }
  void SetMeshGenus(int genus) { _genus = genus; }
  /// One weight per mesh edge; set after the graph.
  void SetEdgeWeights(const std::vector<float>& in_weight);

  /// Grows one shortest-path tree from every base vertex, in order, and adds
  /// the loops it closes to the pool. A base vertex listed twice adds its
  /// loops twice.
  void compute_canonical_loops_fibo(CandidatePool& pool, const edge_annotation_computing& edge_annotations_proxy);

  /// The loops of one tree (its parents and distances filled, its edges
  /// flagged in edge_flag_list); fills the tree's colors and accumulated
  /// annotations and clears the flags. Edges with an end outside the tree
  /// close no loop.
  void collect_non_tree_edge_cycles(ShortestPathTree& tree, CandidatePool& pool,
                                    const edge_annotation_computing& edge_annotations_proxy);

  /// Of the candidates in `sorted_loops` (ascending), the indices of the
  /// shortest independent ones, at most 2 genus of them, in the order taken.
  std::vector<int> ExtractShortestBasisFromCycleSets(int genus,
                                                     const std::vector<Annotation_Type>& canonical_loops_annotation,
                                                     const SortedLoops& sorted_loops,
                                                     const edge_annotation_computing& edge_annotations_proxy) const;

  const _simpGraph_vec* _graphPtr = nullptr;
  const _SimpleMesh* _meshPtr = nullptr;
  std::vector<int> base_pt_index;
  std::vector<char> edge_flag_list;  ///< edges of the current tree; all clear between base vertices
  std::vector<float> edge_weight_vec;
  int _genus = 0;
};

}  // namespace loomik
