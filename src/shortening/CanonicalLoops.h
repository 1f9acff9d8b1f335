#pragma once

// Candidate loops through base vertices. From every base vertex a
// shortest-path tree is grown over the weighted mesh graph; each edge outside
// the tree closes a loop (tree path, edge, tree path back). Of these loops the
// shortest one per nonzero homology class is kept, and of those greedily the
// shortest independent ones, at most 2g per base vertex. They are appended to
// a pool that the caller keeps across all its passes.
//
// When the caller knows that no candidate longer than some length L can be
// chosen any more, each search stops at the radius L / 2: a loop closed by
// edge (a, b) has length w + d(a) + d(b) >= 2 max(d(a), d(b)), since the edge
// itself gives d(b) <= d(a) + w, so every loop of length at most L lies in
// the finished part of the tree, with the same tree paths and class as in
// the whole search. The loops of a base vertex are then those the whole
// search gives, less those longer than L.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "mesh/Surface.h"
#include "shortening/Annotation.h"
#include "shortening/CandidatePool.h"
#include "shortening/EdgeAnnotationComputing.h"
#include "shortening/MeshGraph.h"
#include "shortening/ShortestPathSearch.h"

namespace loomik {

class canonical_loops_computing {
 public:
  void SetGraphPtr(const _simpGraph_vec* graph) { _graphPtr = graph; }
  void SetMeshPtr(const Surface* mesh) {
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
  /// The longest candidate that can still be chosen (infinity when any
  /// can): longer loops are not added to the pool, and the searches stop
  /// where none can be found any more.
  void SetLengthBound(float bound) { lengthBound_ = bound; }
  float LengthBound() const { return lengthBound_; }

  /// Grows one shortest-path tree from every base vertex and adds the loops
  /// it closes to the pool, base vertex after base vertex in order (with
  /// several threads, the trees of consecutive base vertices are grown at
  /// once). A base vertex listed twice adds its loops twice.
  void compute_canonical_loops_fibo(CandidatePool& pool, const edge_annotation_computing& edge_annotations_proxy);

  /// Completes the search of the base vertex of the pool's unsettled tie
  /// `tie` and replaces the loops that base vertex added by those of the
  /// whole search up to the bound they were found with (as many, of the
  /// same lengths), which settles every tie of that base vertex.
  void SettleTie(CandidatePool& pool, int tie, const edge_annotation_computing& edge_annotations_proxy);

  /// Of the candidates in `sorted_loops` (ascending), the indices of the
  /// shortest independent ones, at most 2 genus of them, in the order taken.
  std::vector<int> ExtractShortestBasisFromCycleSets(int genus,
                                                     const std::vector<Annotation_Type>& canonical_loops_annotation,
                                                     const SortedLoops& sorted_loops,
                                                     const edge_annotation_computing& edge_annotations_proxy) const;

  const _simpGraph_vec* _graphPtr = nullptr;
  const Surface* _meshPtr = nullptr;
  std::vector<int> base_pt_index;
  std::vector<float> edge_weight_vec;
  int _genus = 0;

 private:
  /// One loop chosen from a tree, to be added to the pool.
  struct TreeLoop {
    std::vector<int> edges;  ///< ascending
    int nonTreeEdge;
    Annotation_Type annotation;
    float length;
  };
  /// The loops of one base vertex and the runs of them whose order the
  /// search could not tell: (index of the run's first loop, the run's
  /// classes independent of the shorter loops).
  struct TreeLoops {
    std::vector<TreeLoop> loops;
    std::vector<std::pair<std::size_t, std::vector<Annotation_Type>>> ties;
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
  /// Only loops up to `lengthBound`; of a search stopped at a radius,
  /// also the runs of equally long loops the whole search could order
  /// otherwise (see the definition).
  TreeLoops LoopsOfTree(Worker& worker, const std::vector<std::uint64_t>& packedEdgeAnnotations, std::size_t words,
                        float lengthBound,
                                                   const edge_annotation_computing& edge_annotations_proxy) const;
  /// The loops of base vertex `source` by the worker's search.
  TreeLoops LoopsOfBaseVertex(Worker& worker, int source,
                                          const std::vector<std::uint64_t>& packedEdgeAnnotations, std::size_t words,
                                          const edge_annotation_computing& edge_annotations_proxy) const;

  /// The edge annotations packed `words` words per edge, packed once for
  /// the annotations of one proxy (they must not change in between).
  const std::vector<std::uint64_t>& PackedAnnotations(const edge_annotation_computing& edge_annotations_proxy,
                                                      std::size_t words);

  int threads_ = 1;
  std::vector<std::uint64_t> packed_;
  const std::vector<Annotation_Type>* packedOf_ = nullptr;
  float lengthBound_ = std::numeric_limits<float>::infinity();
  /// One per thread, built at the first call and kept while the mesh and
  /// the weights stay the same.
  std::vector<std::unique_ptr<Worker>> searches_;
};

}  // namespace loomik
