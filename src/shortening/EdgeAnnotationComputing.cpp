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
std::vector<Annotation_Type> LoopAnnotations(const edge_annotation_computing& proxy,
                                             const std::vector<EdgePath>& loops, const char* zeroMessage,
                                             int zeroStatus) {
  std::vector<Annotation_Type> result;
  result.reserve(loops.size());
  for (const EdgePath& loop : loops) {
    Annotation_Type ann;
    if (proxy.CheckZeroAnnotationsAndReturnAnnotation(loop, ann)) throw FatalError({zeroMessage}, zeroStatus);
    result.push_back(std::move(ann));
  }
  return result;
}

/// Throws when some annotation of `group` lies in the span of `other` (an
/// independent group).
void CheckNoneInSpan(const std::vector<Annotation_Type>& group, const std::vector<Annotation_Type>& other,
                     std::size_t length) {
  Z2EchelonBasis span(length);
  for (const Annotation_Type& ann : other) span.Insert(ann);
  for (const Annotation_Type& ann : group)
    if (span.Contains(ann)) throw FatalError({kCrossDependent}, kExitShortening);
}

/// Annotations of both groups, each checked for zero loops and independence
/// (`reduce` turns a group's annotations into whatever the form keeps and
/// tells whether they are dependent), then each group against the other.
template <class Reduce>
void CheckTwoGroups(const edge_annotation_computing& proxy, const std::vector<EdgePath>& a_loops,
                    std::vector<Annotation_Type>& a_ann, const std::vector<EdgePath>& b_loops,
                    std::vector<Annotation_Type>& b_ann, const GroupCheckMessages& messages, Reduce reduce) {
  a_ann = LoopAnnotations(proxy, a_loops, messages.zeroInFirst, messages.zeroInFirstStatus);
  if (reduce(a_ann, true)) throw FatalError({messages.dependent}, kExitShortening);
  b_ann = LoopAnnotations(proxy, b_loops, messages.zeroInSecond, messages.zeroInSecondStatus);
  if (reduce(b_ann, false)) throw FatalError({messages.dependent}, kExitShortening);
  const std::size_t length = std::size_t(std::max(proxy.vec_size, 0));
  CheckNoneInSpan(a_ann, b_ann, length);
  CheckNoneInSpan(b_ann, a_ann, length);
}

}  // namespace

bool edge_annotation_computing::CheckZeroAnnotationsAndReturnAnnotation(const EdgePath& cycle,
                                                                         Annotation_Type& res) const {
  res.assign(std::size_t(std::max(vec_size, 0)), 0);
  for (int e : cycle) {
    const Annotation_Type& ann = edge_annotations[std::size_t(e)];
    const std::size_t n = std::min(res.size(), ann.size());
    for (std::size_t i = 0; i < n; ++i) res[i] ^= ann[i];
  }
  return IsZero(res);
}

bool edge_annotation_computing::GaussianElimination(const std::vector<Annotation_Type>& in_vec) const {
  return AreDependent(in_vec);
}

bool edge_annotation_computing::ReduceMatrix(std::vector<Annotation_Type>& annMatrix,
                                             std::vector<int>& lowestOnePos) const {
  return ReduceToEchelon(annMatrix, lowestOnePos);
}

bool edge_annotation_computing::IndependenceCheck(const std::vector<Annotation_Type>& bReducedVec,
                                                  const std::vector<int>& lowestOnePtr,
                                                  const Annotation_Type& objVector) const {
  return InEchelonSpan(bReducedVec, lowestOnePtr, objVector);
}

void edge_annotation_computing::Add(const Annotation_Type& a, const Annotation_Type& b, Annotation_Type& res) const {
  AddAnnotations(a, b, res);
}

bool edge_annotation_computing::IsZeroAnnotation(const Annotation_Type& a) const { return IsZero(a); }

bool edge_annotation_computing::CheckTwoGroupVectorOrthogonality(
    const std::vector<EdgePath>& a_loops, std::vector<Annotation_Type>& a_ann,
    std::vector<Annotation_Type>& reduced_a_ann, std::vector<int>& a_lowestOne, const std::vector<EdgePath>& b_loops,
    std::vector<Annotation_Type>& b_ann, std::vector<Annotation_Type>& reduced_b_ann, std::vector<int>& b_lowestOne) {
  const GroupCheckMessages messages{"ERROR: containing zero annotations !", kExitInternal,
                                    "ERROR: containing zero annotations !", kExitInternal,
                                    "ERROR: the loops are NOT independent !"};
  CheckTwoGroups(*this, a_loops, a_ann, b_loops, b_ann, messages,
                 [&](const std::vector<Annotation_Type>& ann, bool first) {
                   std::vector<Annotation_Type>& reduced = first ? reduced_a_ann : reduced_b_ann;
                   reduced = ann;
                   return ReduceMatrix(reduced, first ? a_lowestOne : b_lowestOne);
                 });
  return false;
}

bool edge_annotation_computing::CheckTwoGroupVectorOrthogonality(const std::vector<EdgePath>& a_loops,
                                                                 std::vector<Annotation_Type>& a_anno,
                                                                 const std::vector<EdgePath>& b_loops,
                                                                 std::vector<Annotation_Type>& b_anno) {
  const GroupCheckMessages messages{"Containing zero annotations", kExitInternal,
                                    "ERROR: containing zero annotations !", kExitShortening,
                                    "ERROR : the loops are NOT independent !"};
  CheckTwoGroups(*this, a_loops, a_anno, b_loops, b_anno, messages,
                 [&](const std::vector<Annotation_Type>& ann, bool) { return GaussianElimination(ann); });
  return false;
}

}  // namespace loomik
