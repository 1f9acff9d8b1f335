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
GroupChoice SelectShortestLoops(const std::vector<EdgePath>& groupLoops,
                                const std::vector<Annotation>& groupAnnotations, InGroupSpan inGroupSpan,
                                const CandidatePool& pool, std::size_t length,
                                std::vector<EdgeLoop>& shortLoops, std::vector<int>& nonTreeEdges) {
  nonTreeEdges.clear();
  Z2EchelonBasis picked(length);
  for (const auto& [loopLength, idx] : pool.byLength) {
    if (const int tie = pool.tieAt[std::size_t(idx)]; tie >= 0) {
      // Whatever order the run takes, none of its loops can be picked when
      // each class of it is outside the group's span or in the picked one.
      for (const Annotation& c : pool.ties[std::size_t(tie)].classes)
        if (inGroupSpan(c) && !picked.Contains(c)) {
          GroupChoice unsettled;
          unsettled.unsettledTie = tie;
          return unsettled;
        }
    }
    const Annotation& ann = pool.classes[std::size_t(idx)];
    if (!inGroupSpan(ann) || !picked.Insert(ann)) continue;
    shortLoops.push_back(pool.Loop(std::size_t(idx)));
    nonTreeEdges.push_back(pool.nonTreeEdges[std::size_t(idx)]);
    if (shortLoops.size() == groupLoops.size()) return {true, loopLength};
  }
  // Too few candidates: loops of the group itself complete the set.
  for (std::size_t n = 0; n < groupLoops.size(); ++n) {
    if (!picked.Insert(groupAnnotations[n])) continue;
    shortLoops.push_back(OddEdges(groupLoops[n]));
    nonTreeEdges.push_back(-1);
  }
  if (shortLoops.size() != groupLoops.size()) throw FatalError({"larger or small size "}, kExitShortening);
  return {};
}

}  // namespace

GroupChoice EdgeAnnotations::ComputeShortestCanonicalLoops(
    const std::vector<EdgePath>& groupLoops, const std::vector<Annotation>& groupAnnotations,
    const std::vector<Annotation>& reducedGroup, const std::vector<int>& groupPivots,
    const CandidatePool& pool, std::vector<EdgeLoop>& shortLoops,
    std::vector<int>& nonTreeEdges) const {
  auto inGroupSpan = [&](const Annotation& ann) {
    return IndependenceCheck(reducedGroup, groupPivots, ann);
  };
  return SelectShortestLoops(groupLoops, groupAnnotations, inGroupSpan, pool, std::size_t(std::max(bitCount, 0)),
                             shortLoops, nonTreeEdges);
}

GroupChoice EdgeAnnotations::ComputeShortestCanonicalLoops(
    const std::vector<EdgePath>& groupLoops, const std::vector<Annotation>& groupAnnotations,
    const CandidatePool& pool, std::vector<EdgeLoop>& shortLoops, std::vector<int>& nonTreeEdges) const {
  const std::size_t length = std::size_t(std::max(bitCount, 0));
  Z2EchelonBasis group(length);
  for (const Annotation& ann : groupAnnotations) group.Insert(ann);
  auto inGroupSpan = [&](const Annotation& ann) { return group.Contains(ann); };
  return SelectShortestLoops(groupLoops, groupAnnotations, inGroupSpan, pool, length, shortLoops,
                             nonTreeEdges);
}

}  // namespace loomik
