/*
 * Sums edge annotations into one Z2 class per loop, and compares two lists of classes by testing
 * containment of spans both ways.
 */
#include "shortening/LoopClasses.h"

#include "shortening/Z2Algebra.h"

namespace loomik {
namespace {

/// True when every class of `classes` lies in the span of `basis`.
bool SpanContains(const std::vector<Annotation>& basis, const std::vector<Annotation>& classes) {
  const std::size_t length = basis.empty() ? 0 : basis.front().size();
  Z2EchelonBasis span(length);
  for (const Annotation& c : basis) span.Insert(c);
  // Zero lies in every span, so it passes without a lookup, even when an empty basis left the
  // length at 0.
  for (const Annotation& c : classes)
    if (!IsZero(c) && !span.Contains(c)) return false;
  return true;
}

}  // namespace

std::vector<Annotation> LoopClasses(const std::vector<EdgeLoop>& loops,
                                         const std::vector<Annotation>& edgeAnnotations) {
  const std::size_t length = edgeAnnotations.empty() ? 0 : edgeAnnotations.front().size();
  std::vector<Annotation> classes;
  classes.reserve(loops.size());
  for (const EdgeLoop& loop : loops) {
    Annotation c(length, 0);
    // An edge listed twice cancels; an empty loop keeps the zero class.
    for (int e : loop)
      for (std::size_t i = 0; i < length; ++i) c[i] ^= edgeAnnotations[std::size_t(e)][i];
    classes.push_back(std::move(c));
  }
  return classes;
}

bool SameSpan(const std::vector<Annotation>& a, const std::vector<Annotation>& b) {
  // For example {10, 01} and {11, 01} agree, since 11 = 10 ^ 01 and 10 = 11 ^ 01.
  return SpanContains(a, b) && SpanContains(b, a);
}

}  // namespace loomik
