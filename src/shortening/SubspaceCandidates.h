#pragma once

// Candidate loops for one group of loops alone: loops whose homology classes
// lie in the subspace the group spans. The shared candidate pool keeps at
// each base vertex only the shortest independent loops over the whole
// homology, so a class inside a group's subspace may never enter it; when
// the pool cannot fill a group, these candidates do. Each is one closed
// cycle (a non-tree edge and the two tree paths back to the base vertex),
// so the loops chosen from them are single cycles once their stems go.

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "mesh/Surface.h"
#include "shortening/Annotation.h"
#include "shortening/ShortestPathSearch.h"
#include "shortening/Z2Algebra.h"

namespace loomik {

/// The loops chosen for a group, with the edge that closes each.
struct GroupLoops {
  std::vector<EdgeLoop> loops;
  std::vector<int> nonTreeEdges;
};

class SubspaceCandidates {
 public:
  /// Candidates for the subspace spanned by `groupClasses` (independent
  /// annotations of one length), on the mesh with the given edge weights and
  /// edge annotations (one per edge id).
  SubspaceCandidates(const Surface& mesh, const std::vector<float>& weights,
                     const std::vector<Annotation>& edgeAnnotations,
                     const std::vector<Annotation>& groupClasses);

  /// Grows a shortest-path tree from every vertex of `vertices` not searched
  /// before, in order, and keeps the loops its non-tree edges close whose
  /// classes lie in the subspace: the shortest of every class, and of those
  /// greedily the shortest independent ones (at most the subspace's
  /// dimension).
  void Search(const std::vector<int>& vertices);

  /// The same, until the candidates span the subspace or as many searches
  /// in a row as the subspace's dimension (at least 32) have added no new
  /// class: a class that so many trees have not shown is taken to be out
  /// of reach of such loops.
  void SearchUntilSpanning(const std::vector<int>& vertices);

  /// True when the candidates kept so far span the whole subspace.
  bool Spanning() const { return kept_.size() == dimension_; }

  /// Of all candidates, by ascending (length, order found), greedily the
  /// independent ones: as many loops as the subspace's dimension when
  /// Spanning(), else fewer.
  GroupLoops Shortest() const;

  std::size_t size() const { return loops_.size(); }

 private:
  void SearchFrom(int source);
  /// True when the packed class lies in the subspace: it is orthogonal to
  /// every vector of the subspace's annihilator.
  bool InSubspace(const std::uint64_t* packedClass) const;

  const Surface& mesh_;
  std::vector<float> weights_;
  std::size_t length_, words_, dimension_;
  std::vector<std::uint64_t> edgeBits_;     ///< edge annotations, words_ words per edge
  std::vector<std::uint64_t> annihilator_;  ///< words_ words per vector
  ShortestPathSearch search_;
  std::vector<std::uint64_t> pathClass_;  ///< class of the tree path to each vertex
  std::set<int> searched_;

  std::vector<std::vector<int>> loops_;  ///< sorted edge ids
  std::vector<int> nonTreeEdges_;
  std::vector<Annotation> classes_;
  SortedLoops sorted_;
  Z2EchelonBasis kept_;  ///< span of the candidates kept so far
};

}  // namespace loomik
