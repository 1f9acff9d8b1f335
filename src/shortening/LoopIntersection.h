#pragma once

// Z2 intersection numbers of loops on an oriented closed surface. A simple
// cycle y pushed off to its left is a curve y' of the same class that meets
// no vertex and crosses, at every vertex v of y, the edges that leave v
// into the left side (between y's edge out of v and its edge into v). The
// intersection number of a cycle x with y is the parity of the crossings of
// y' with x's edges, so the edges y' crosses an odd number of times form a
// cochain that pairs every cycle with y.

#include <optional>
#include <vector>

#include "common/EdgeLoop.h"
#include "mesh/Surface.h"

namespace loomik {

/// For every edge id, 1 when the loop pushed off to its left crosses it an
/// odd number of times; nothing when the loop is no simple cycle or the
/// triangles around it are not consistently oriented (orientTriangles).
std::optional<std::vector<char>> CrossingCochain(const EdgeLoop& loop, const Surface& mesh);

/// The Z2 intersection number of the cycle x with the loop of `cochain`.
bool OddIntersection(const EdgeLoop& x, const std::vector<char>& cochain);

}  // namespace loomik
