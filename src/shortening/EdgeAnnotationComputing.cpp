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

/// The annotations of the loops; throws on the first zero one.
std::vector<Annotation> LoopAnnotations(const EdgeAnnotations& proxy,
                                             const std::vector<EdgePath>& loops, const char* zeroMessage,
                                             int zeroStatus) {
  std::vector<Annotation> result;
  result.reserve(loops.size());
  for (const EdgePath& loop : loops) {
    Annotation ann;
    if (proxy.CheckZeroAnnotationsAndReturnAnnotation(loop, ann)) throw FatalError({zeroMessage}, zeroStatus);
    result.push_back(std::move(ann));
  }
  return result;
}

/// Throws when some annotation of `group` lies in the span of `other` (an
/// independent group).
void CheckNoneInSpan(const std::vector<Annotation>& group, const std::vector<Annotation>& other,
                     std::size_t length) {
  Z2EchelonBasis span(length);
  for (const Annotation& ann : other) span.Insert(ann);
  for (const Annotation& ann : group)
    if (span.Contains(ann)) throw FatalError({kCrossDependent}, kExitShortening);
}

/// Annotations of both groups, each checked for zero loops and independence
/// (`reduce` turns a group's annotations into whatever the form keeps and
/// tells whether they are dependent), then each group against the other.
template <class Reduce>
void CheckTwoGroups(const EdgeAnnotations& proxy, const std::vector<EdgePath>& firstLoops,
                    std::vector<Annotation>& firstAnnotations, const std::vector<EdgePath>& secondLoops,
                    std::vector<Annotation>& secondAnnotations, const GroupCheckMessages& messages, Reduce reduce) {
  firstAnnotations = LoopAnnotations(proxy, firstLoops, messages.zeroInFirst, messages.zeroInFirstStatus);
  if (reduce(firstAnnotations, true)) throw FatalError({messages.dependent}, kExitShortening);
  secondAnnotations = LoopAnnotations(proxy, secondLoops, messages.zeroInSecond, messages.zeroInSecondStatus);
  if (reduce(secondAnnotations, false)) throw FatalError({messages.dependent}, kExitShortening);
  const std::size_t length = std::size_t(std::max(proxy.bitCount, 0));
  CheckNoneInSpan(firstAnnotations, secondAnnotations, length);
  CheckNoneInSpan(secondAnnotations, firstAnnotations, length);
}

}  // namespace

bool EdgeAnnotations::CheckZeroAnnotationsAndReturnAnnotation(const EdgePath& cycle,
                                                                         Annotation& res) const {
  res.assign(std::size_t(std::max(bitCount, 0)), 0);
  for (int e : cycle) {
    const Annotation& ann = perEdge[std::size_t(e)];
    const std::size_t n = std::min(res.size(), ann.size());
    for (std::size_t i = 0; i < n; ++i) res[i] ^= ann[i];
  }
  return IsZero(res);
}

bool EdgeAnnotations::GaussianElimination(const std::vector<Annotation>& rows) const {
  return AreDependent(rows);
}

bool EdgeAnnotations::ReduceMatrix(std::vector<Annotation>& annMatrix,
                                             std::vector<int>& lowestOnePos) const {
  return ReduceToEchelon(annMatrix, lowestOnePos);
}

bool EdgeAnnotations::IndependenceCheck(const std::vector<Annotation>& bReducedVec,
                                                  const std::vector<int>& lowestOnePtr,
                                                  const Annotation& objVector) const {
  return InEchelonSpan(bReducedVec, lowestOnePtr, objVector);
}

void EdgeAnnotations::Add(const Annotation& a, const Annotation& b, Annotation& res) const {
  AddAnnotations(a, b, res);
}

bool EdgeAnnotations::IsZeroAnnotation(const Annotation& a) const { return IsZero(a); }

bool EdgeAnnotations::CheckTwoGroupVectorOrthogonality(
    const std::vector<EdgePath>& firstLoops, std::vector<Annotation>& firstAnnotations,
    std::vector<Annotation>& firstReduced, std::vector<int>& firstPivots, const std::vector<EdgePath>& secondLoops,
    std::vector<Annotation>& secondAnnotations, std::vector<Annotation>& secondReduced, std::vector<int>& secondPivots) {
  const GroupCheckMessages messages{"ERROR: containing zero annotations !", kExitInternal,
                                    "ERROR: containing zero annotations !", kExitInternal,
                                    "ERROR: the loops are NOT independent !"};
  CheckTwoGroups(*this, firstLoops, firstAnnotations, secondLoops, secondAnnotations, messages,
                 [&](const std::vector<Annotation>& ann, bool first) {
                   std::vector<Annotation>& reduced = first ? firstReduced : secondReduced;
                   reduced = ann;
                   return ReduceMatrix(reduced, first ? firstPivots : secondPivots);
                 });
  return false;
}

bool EdgeAnnotations::CheckTwoGroupVectorOrthogonality(const std::vector<EdgePath>& firstLoops,
                                                                 std::vector<Annotation>& firstAnnotations,
                                                                 const std::vector<EdgePath>& secondLoops,
                                                                 std::vector<Annotation>& secondAnnotations) {
  const GroupCheckMessages messages{"Containing zero annotations", kExitInternal,
                                    "ERROR: containing zero annotations !", kExitShortening,
                                    "ERROR : the loops are NOT independent !"};
  CheckTwoGroups(*this, firstLoops, firstAnnotations, secondLoops, secondAnnotations, messages,
                 [&](const std::vector<Annotation>& ann, bool) { return GaussianElimination(ann); });
  return false;
}

}  // namespace loomik
