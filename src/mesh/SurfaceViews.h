#pragma once

// Views of a surface that some stages need besides its own lists, derived
// from it on demand.

#include <vector>

#include "mesh/Surface.h"

namespace loomik {

/// Per vertex, the triangles that have it as a corner, in increasing id order
/// (by the oriented triangle list).
std::vector<std::vector<int>> TrianglesAtVertices(const Surface& surface);

}  // namespace loomik
