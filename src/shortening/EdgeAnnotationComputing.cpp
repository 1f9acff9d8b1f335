#include "shortening/EdgeAnnotationComputing.h"

#include <algorithm>
#include <string>

#include "common/FatalError.h"
#include "shortening/Z2Algebra.h"

namespace loomik {
namespace {

/// Messages and statuses of one form of the group check.
struct GroupCheckMessages {
  const char* zeroInFirst;
  int zeroInFirstStatus;
  const char* zeroInSecond;
  int zeroInSecondStatus;
  const char* dependent;
};

constexpr const char* kCrossDependent = "ERROR: These two vectors are NOT independent";

/// The classes of the walks; throws on the first zero one.
std::vector<Annotation> WalkClasses(const EdgeAnnotations& annotations, const std::vector<EdgePath>& walks,
                                    const char* zeroMessage, int zeroStatus) {
  std::vector<Annotation> result;
  result.reserve(walks.size());
  for (const EdgePath& walk : walks) {
    Annotation c = annotations.ClassOf(walk);
    if (IsZero(c)) throw FatalError({zeroMessage}, zeroStatus);
    result.push_back(std::move(c));
  }
  return result;
}

/// Throws when some class of `group` lies in the span of `other` (an
/// independent group).
void CheckNoneInSpan(const std::vector<Annotation>& group, const std::vector<Annotation>& other, std::size_t length) {
  Z2EchelonBasis span(length);
  for (const Annotation& c : other) span.Insert(c);
  for (const Annotation& c : group)
    if (span.Contains(c)) throw FatalError({kCrossDependent}, kExitShortening);
}

/// Checks the group's classes for independence, keeping the reduced form
/// when asked; throws with `dependent` otherwise.
void CheckIndependent(InitialGroup& group, HoleClosing holes, const char* dependent) {
  bool isDependent = false;
  if (holes == HoleClosing::kNone) {
    ReducedGroup reduced{group.classes, {}};
    isDependent = ReduceToEchelon(reduced.rows, reduced.pivots);
    group.reduced = std::move(reduced);
  } else {
    isDependent = AreDependent(group.classes);
  }
  if (isDependent) throw FatalError({dependent}, kExitShortening);
}

/// The ids of the edges a walk passes an odd number of times, ascending.
std::vector<int> OddEdgeIds(EdgePath walk) {
  // Sorted, every run of one edge id is its passes.
  std::sort(walk.begin(), walk.end());
  std::vector<int> odd;
  for (auto run = walk.begin(); run != walk.end();) {
    const auto runEnd = std::upper_bound(run, walk.end(), *run);
    if ((runEnd - run) % 2 != 0) odd.push_back(*run);
    run = runEnd;
  }
  return odd;
}

/// The edges a walk passes an odd number of times: the loop it stands for
/// over Z2, with the walk's own class (an edge passed twice cancels).
EdgeLoop OddEdges(const EdgePath& walk) {
  const std::vector<int> odd = OddEdgeIds(walk);
  return EdgeLoop(odd.begin(), odd.end());
}

/// Greedy choice shared by both forms; `isInGroupSpan(class)` is the span
/// test of the group. Every test of a candidate against those picked before
/// is one reduction against the picked loops kept reduced.
template <class InGroupSpan>
GroupChoice SelectShortestLoops(const InitialGroup& group, InGroupSpan isInGroupSpan, const CandidatePool& pool,
                                std::size_t length, bool completeFromGroup) {
  GroupChoice choice;
  const std::size_t wanted = group.walks.size();
  Z2EchelonBasis picked(length);
  for (const auto& [loopLength, idx] : pool.byLength) {
    if (const int tie = pool.tieAt[std::size_t(idx)]; tie >= 0) {
      // Whatever order the run takes, none of its loops can be picked when
      // each class of it is outside the group's span or in the picked one.
      for (const Annotation& c : pool.ties[std::size_t(tie)].classes)
        if (isInGroupSpan(c) && !picked.Contains(c)) {
          GroupChoice unsettled;
          unsettled.unsettledTie = tie;
          return unsettled;
        }
    }
    const Annotation& c = pool.classes[std::size_t(idx)];
    if (!isInGroupSpan(c) || !picked.Insert(c)) continue;
    choice.loops.push_back(pool.Loop(std::size_t(idx)));
    choice.nonTreeEdges.push_back(pool.nonTreeEdges[std::size_t(idx)]);
    if (choice.loops.size() == wanted) {
      choice.fromPool = true;
      choice.longestLength = loopLength;
      return choice;
    }
  }
  // Too few candidates: loops of the group itself complete the set.
  if (!completeFromGroup) return choice;
  for (std::size_t n = 0; n < wanted; ++n) {
    if (!picked.Insert(group.classes[n])) continue;
    choice.loops.push_back(OddEdges(group.walks[n]));
    choice.nonTreeEdges.push_back(-1);
  }
  if (choice.loops.size() != wanted) throw FatalError({"larger or small size "}, kExitShortening);
  return choice;
}

}  // namespace

Annotation EdgeAnnotations::ClassOf(const EdgePath& walk) const {
  Annotation sum(std::size_t(std::max(bitCount, 0)), 0);
  // An edge passed twice cancels: only the edges a long walk passes an odd
  // number of times are summed.
  for (int e : OddEdgeIds(walk)) {
    const Annotation& a = perEdge[std::size_t(e)];
    const std::size_t n = std::min(sum.size(), a.size());
    for (std::size_t i = 0; i < n; ++i) sum[i] ^= a[i];
  }
  return sum;
}

InitialGroups CheckedInitialGroups(const EdgeAnnotations& annotations, std::vector<EdgePath> first,
                                   std::vector<EdgePath> second, HoleClosing holes) {
  const GroupCheckMessages messages =
      holes == HoleClosing::kNone
          ? GroupCheckMessages{"ERROR: containing zero annotations !", kExitInternal,
                               "ERROR: containing zero annotations !", kExitInternal,
                               "ERROR: the loops are NOT independent !"}
          : GroupCheckMessages{"Containing zero annotations", kExitInternal, "ERROR: containing zero annotations !",
                               kExitShortening, "ERROR : the loops are NOT independent !"};
  InitialGroups groups;
  groups.first.classes = WalkClasses(annotations, first, messages.zeroInFirst, messages.zeroInFirstStatus);
  groups.first.walks = std::move(first);
  CheckIndependent(groups.first, holes, messages.dependent);
  groups.second.classes = WalkClasses(annotations, second, messages.zeroInSecond, messages.zeroInSecondStatus);
  groups.second.walks = std::move(second);
  CheckIndependent(groups.second, holes, messages.dependent);
  const std::size_t length = std::size_t(std::max(annotations.bitCount, 0));
  CheckNoneInSpan(groups.first.classes, groups.second.classes, length);
  CheckNoneInSpan(groups.second.classes, groups.first.classes, length);
  return groups;
}

GroupChoice ShortestLoopsOfGroup(const InitialGroup& group, const CandidatePool& pool, int bitCount,
                                 bool completeFromGroup) {
  const std::size_t length = std::size_t(std::max(bitCount, 0));
  Z2EchelonBasis span(length);
  for (const Annotation& c : group.reduced ? group.reduced->rows : group.classes) span.Insert(c);
  auto isInGroupSpan = [&](const Annotation& c) { return span.Contains(c); };
  return SelectShortestLoops(group, isInGroupSpan, pool, length, completeFromGroup);
}

}  // namespace loomik
