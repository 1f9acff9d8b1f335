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
#include "shortening/ShortestPathSearch.h"

namespace loomik {

class CandidateLoopSearch {
 public:
  /// Searches over the mesh's edges with one weight per mesh edge; the
  /// candidates of a base vertex are at most 2 genus loops. `threads`
  /// searches run at once (at least 1); the loops found do not depend on it.
  /// The mesh must outlive the search.
  CandidateLoopSearch(const Surface& mesh, std::vector<float> edgeWeights, int genus, int threads = 1)
      : mesh_(&mesh), edgeWeights_(std::move(edgeWeights)), genus_(genus), threads_(threads < 1 ? 1 : threads) {}
  /// The base vertices of the next call.
  void SetBaseVertices(const std::vector<int>& vertices) {
    baseVertices_ = vertices;
    stopped_.clear();
    resident_.clear();
  }
  const std::vector<int>& BaseVertices() const { return baseVertices_; }
  /// The longest candidate that can still be chosen (infinity when any
  /// can): longer loops are not added to the pool, and the searches stop
  /// where none can be found any more.
  void SetLengthBound(float bound) { lengthBound_ = bound; }
  float LengthBound() const { return lengthBound_; }
  /// Whether the searches stopped at the length bound are kept, so that
  /// the next call over the same base vertices with a larger bound resumes
  /// them instead of growing them again from their base vertices (the loops
  /// are the same). Keeping none drops those kept; so does
  /// SetBaseVertices.
  void KeepStoppedSearches(bool keep) {
    keepStopped_ = keep;
    if (!keep) {
      stopped_.clear();
      resident_.clear();
    }
  }
  /// True when the stopped searches are kept in place, one search per base
  /// vertex, instead of saved (when the base vertices are few for the
  /// mesh's size): a larger bound then costs only the growth beyond the
  /// last one, so the caller can raise it in small steps. Known from the
  /// first call that keeps them on.
  bool KeepsSearchesInPlace() const { return !resident_.empty(); }
  /// The most base vertices times mesh vertices for which the stopped
  /// searches are kept in place (a search holds some 40 bytes per vertex).
  void SetInPlaceBudget(std::size_t nodes) { inPlaceBudget_ = nodes; }

  /// Grows one shortest-path tree from every base vertex and adds the loops
  /// it closes to the pool, base vertex after base vertex in order (with
  /// several threads, the trees of consecutive base vertices are grown at
  /// once). A base vertex listed twice adds its loops twice.
  void AddCandidateLoops(CandidatePool& pool, const EdgeAnnotations& annotations);

  /// Completes the search of the base vertex of the pool's unsettled tie
  /// `tie` and replaces the loops that base vertex added by those of the
  /// whole search up to the bound they were found with (as many, of the
  /// same lengths), which settles every tie of that base vertex.
  void SettleTie(CandidatePool& pool, int tie, const EdgeAnnotations& annotations);

  /// Of the candidates in `byLength` (ascending), the indices of the
  /// shortest independent ones, at most 2 genus of them, in the order taken.
  std::vector<int> ShortestIndependentCandidates(int genus,
                                                     const std::vector<Annotation>& classes,
                                                     const SortedLoops& byLength,
                                                     const EdgeAnnotations& annotations) const;

 private:
  /// One loop chosen from a tree, to be added to the pool.
  struct TreeLoop {
    std::vector<int> edges;  ///< ascending
    int nonTreeEdge;
    Annotation annotation;
    float length;
  };
  /// A class of a length that other classes share: its bits packed like
  /// the edge annotations, and the least edge id closing a loop of it that
  /// a search has seen.
  struct TiedClass {
    float length;
    std::vector<std::uint64_t> bits;
    int leastEdge;
  };
  /// The loops of one base vertex and the runs of them whose order the
  /// search could not tell: (index of the run's first loop, the run's
  /// classes independent of the shorter loops).
  struct TreeLoops {
    std::vector<TreeLoop> loops;
    std::vector<std::pair<std::size_t, std::vector<Annotation>>> ties;
    /// Of a search stopped at a radius: the classes of the lengths up to
    /// the bound that two or more classes share, with the least edge id
    /// seen closing each.
    std::vector<TiedClass> tiedClasses;
  };
  /// What one thread works on: its own search and the class of the tree
  /// path from the source to every vertex, packed like the edge annotations.
  struct Worker {
    ShortestPathSearch search;
    std::vector<std::uint64_t> accumulated;
    /// 1 at the vertices of the tree while its edges are gone over, else 0.
    std::vector<unsigned char> inTree;
  };

  /// The loops closed by the edges outside the tree of `tree`'s last search
  /// (an edge with an end outside the tree closes none), with the arrays of
  /// `scratch` to work in: the
  /// shortest per nonzero class, and of those the shortest independent ones.
  /// Only loops up to `lengthBound`; of a search stopped at a radius,
  /// also the runs of equally long loops the whole search could order
  /// otherwise (see the definition).
  TreeLoops LoopsOfTree(const ShortestPathSearch& tree, Worker& scratch,
                        const std::vector<std::uint64_t>& packedEdgeAnnotations, std::size_t words,
                        float lengthBound, const EdgeAnnotations& annotations) const;
  /// Grows a stopped search until the classes of every length in `tied`
  /// (those of its loops up to the bound that share a length) are numbered
  /// as the whole search numbers them: its loops up to the bound are then
  /// those of the whole search.
  void GrowUntilTiesOrdered(ShortestPathSearch& search, std::vector<TiedClass> tied, const std::uint64_t* edgeBits,
                            std::size_t words) const;
  /// The loops of the base vertex at `position` by the worker's search
  /// (resumed when kept); keeps the search when asked to.
  TreeLoops LoopsOfBaseVertex(Worker& worker, std::size_t position,
                              const std::vector<std::uint64_t>& packedEdgeAnnotations, std::size_t words,
                              const EdgeAnnotations& annotations);

  /// The edge annotations packed `words` words per edge, packed once for
  /// the annotations of one proxy (they must not change in between).
  const std::vector<std::uint64_t>& PackedAnnotations(const EdgeAnnotations& annotations,
                                                      std::size_t words);

  const Surface* mesh_ = nullptr;
  std::vector<int> baseVertices_;
  std::vector<float> edgeWeights_;
  int genus_ = 0;
  int threads_ = 1;
  std::vector<std::uint64_t> packed_;
  const std::vector<Annotation>* packedOf_ = nullptr;
  float lengthBound_ = std::numeric_limits<float>::infinity();
  bool keepStopped_ = false;
  /// The stopped search of the base vertex at each position, when kept
  /// (a search never stopped keeps no source).
  std::vector<ShortestPathSearch::Saved> stopped_;
  /// The stopped searches kept in place, by position of the base vertex,
  /// when the base vertices times the vertices are at most the budget.
  std::vector<ShortestPathSearch> resident_;
  std::size_t inPlaceBudget_ = std::size_t(1) << 22;
  /// One per thread, built at the first call and kept while the mesh and
  /// the weights stay the same.
  std::vector<std::unique_ptr<Worker>> searches_;
};

}  // namespace loomik
