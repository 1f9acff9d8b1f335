// Choice of the shortest candidate loops that span the same homology
// subspace as a group of loops.

#include <algorithm>

#include "common/FatalError.h"
#include "shortening/EdgeAnnotationComputing.h"
#include "shortening/Z2Algebra.h"

namespace loomik {
namespace {

/// The edges a walk passes an odd number of times: the loop it stands for
/// over Z2, with the walk's own annotation (an edge passed twice cancels).
EdgeLoop OddEdges(const EdgePath& walk) {
  EdgeLoop odd;
  for (int e : walk)
    if (!odd.insert(e).second) odd.erase(e);
  return odd;
}

/// Greedy choice shared by both forms; `inGroupSpan(annotation)` is the span
/// test of the group. Every test of a candidate against those picked before
/// is one reduction against the picked loops kept reduced.
template <class InGroupSpan>
GroupChoice SelectShortestLoops(const std::vector<EdgePath>& basis_loops,
                                const std::vector<Annotation_Type>& basis_annotations, InGroupSpan inGroupSpan,
                                const CandidatePool& pool, std::size_t length,
                                std::vector<EdgeLoop>& short_basis_loops, std::vector<int>& basis_non_tree_edges) {
  basis_non_tree_edges.clear();
  Z2EchelonBasis picked(length);
  for (const auto& [loopLength, idx] : pool.sorted_loops) {
    if (const int tie = pool.tieAt[std::size_t(idx)]; tie >= 0) {
      // Whatever order the run takes, none of its loops can be picked when
      // each class of it is outside the group's span or in the picked one.
      for (const Annotation_Type& c : pool.ties[std::size_t(tie)].classes)
        if (inGroupSpan(c) && !picked.Contains(c)) {
          GroupChoice unsettled;
          unsettled.unsettledTie = tie;
          return unsettled;
        }
    }
    const Annotation_Type& ann = pool.canonical_loops_annotation[std::size_t(idx)];
    if (!inGroupSpan(ann) || !picked.Insert(ann)) continue;
    short_basis_loops.push_back(pool.Loop(std::size_t(idx)));
    basis_non_tree_edges.push_back(pool.non_tree_edges[std::size_t(idx)]);
    if (short_basis_loops.size() == basis_loops.size()) return {true, loopLength};
  }
  // Too few candidates: loops of the group itself complete the set.
  for (std::size_t n = 0; n < basis_loops.size(); ++n) {
    if (!picked.Insert(basis_annotations[n])) continue;
    short_basis_loops.push_back(OddEdges(basis_loops[n]));
    basis_non_tree_edges.push_back(-1);
  }
  if (short_basis_loops.size() != basis_loops.size()) throw FatalError({"larger or small size "}, kExitShortening);
  return {};
}

}  // namespace

GroupChoice edge_annotation_computing::ComputeShortestCanonicalLoops(
    const std::vector<EdgePath>& basis_loops, const std::vector<Annotation_Type>& basis_annotations,
    const std::vector<Annotation_Type>& reduced_basis_annotations, const std::vector<int>& basis_LowestOnePos,
    const CandidatePool& pool, std::vector<EdgeLoop>& short_basis_loops,
    std::vector<int>& basis_non_tree_edges) const {
  auto inGroupSpan = [&](const Annotation_Type& ann) {
    return IndependenceCheck(reduced_basis_annotations, basis_LowestOnePos, ann);
  };
  return SelectShortestLoops(basis_loops, basis_annotations, inGroupSpan, pool, std::size_t(std::max(vec_size, 0)),
                             short_basis_loops, basis_non_tree_edges);
}

GroupChoice edge_annotation_computing::ComputeShortestCanonicalLoops(
    const std::vector<EdgePath>& basis_loops, const std::vector<Annotation_Type>& basis_annotations,
    const CandidatePool& pool, std::vector<EdgeLoop>& short_basis_loops, std::vector<int>& basis_non_tree_edges) const {
  const std::size_t length = std::size_t(std::max(vec_size, 0));
  Z2EchelonBasis group(length);
  for (const Annotation_Type& ann : basis_annotations) group.Insert(ann);
  auto inGroupSpan = [&](const Annotation_Type& ann) { return group.Contains(ann); };
  return SelectShortestLoops(basis_loops, basis_annotations, inGroupSpan, pool, length, short_basis_loops,
                             basis_non_tree_edges);
}

}  // namespace loomik
