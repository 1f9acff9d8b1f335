#pragma once

// Homology classes of finished loops, to compare the loops of two runs on
// one surface: the loops that bound on one side of the surface span a
// subspace of H1(surface; Z2) that the surface's embedding alone fixes, so
// two correct results agree on it whatever height direction gave them.

#include <vector>

#include "common/EdgeLoop.h"
#include "shortening/Annotation.h"

namespace loomik {

/// The Z2 class of every loop: the exclusive or of its edges' annotations
/// (one annotation per mesh edge id).
std::vector<Annotation> LoopClasses(const std::vector<EdgeLoop>& loops,
                                         const std::vector<Annotation>& edgeAnnotations);

/// True when the two lists of classes span the same subspace.
bool SameSpan(const std::vector<Annotation>& a, const std::vector<Annotation>& b);

}  // namespace loomik
