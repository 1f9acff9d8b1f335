#include "shortening/LoopClasses.h"

#include "shortening/Z2Algebra.h"

namespace loomik {
namespace {

/// True when every class of `classes` lies in the span of `basis`.
bool SpanContains(const std::vector<Annotation_Type>& basis, const std::vector<Annotation_Type>& classes) {
  const std::size_t length = basis.empty() ? 0 : basis.front().size();
  Z2EchelonBasis span(length);
  for (const Annotation_Type& c : basis) span.Insert(c);
  for (const Annotation_Type& c : classes)
    if (!IsZero(c) && !span.Contains(c)) return false;
  return true;
}

}  // namespace

std::vector<Annotation_Type> LoopClasses(const std::vector<EdgeLoop>& loops,
                                         const std::vector<Annotation_Type>& edgeAnnotations) {
  const std::size_t length = edgeAnnotations.empty() ? 0 : edgeAnnotations.front().size();
  std::vector<Annotation_Type> classes;
  classes.reserve(loops.size());
  for (const EdgeLoop& loop : loops) {
    Annotation_Type c(length, 0);
    for (int e : loop)
      for (std::size_t i = 0; i < length; ++i) c[i] ^= edgeAnnotations[std::size_t(e)][i];
    classes.push_back(std::move(c));
  }
  return classes;
}

bool SameSpan(const std::vector<Annotation_Type>& a, const std::vector<Annotation_Type>& b) {
  return SpanContains(a, b) && SpanContains(b, a);
}

}  // namespace loomik
