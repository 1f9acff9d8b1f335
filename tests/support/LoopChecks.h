#pragma once

// Checks of loops on a mesh: closed simple cycles of mesh edges, and their
// Z2 homology classes by the project's edge annotations.

#include <string>
#include <vector>

#include "common/EdgeLoop.h"
#include "mesh/Surface.h"
#include "shortening/Annotation.h"

namespace loomik::testing {

/// The mesh edges of the closed walk through the given vertices (from the
/// last back to the first); throws std::runtime_error when two consecutive
/// vertices share no edge.
EdgePath ClosedWalkEdges(const Surface& mesh, const std::vector<int>& vertices);

/// Empty when the edges form one closed simple cycle of the mesh (every
/// vertex of the loop on exactly two of its edges, all of them connected);
/// otherwise what is wrong, e.g. "vertex 12 is on 1 edge of the loop".
std::string CycleProblem(const EdgeLoop& loop, const Surface& mesh);

/// res[i] = a[i] xor b[i] over the common length; res is resized to it.
void AddAnnotations(const Annotation& a, const Annotation& b, Annotation& res);

/// The homology class of a set of edges: the exclusive or of their annotations.
Annotation LoopClass(const EdgeLoop& loop, const std::vector<Annotation>& edgeAnnotations);

/// Dimension of the span of the classes over Z2.
std::size_t Rank(const std::vector<Annotation>& classes);

/// True when both lists of classes span the same subspace.
bool SameSpan(const std::vector<Annotation>& a, const std::vector<Annotation>& b);

}  // namespace loomik::testing
