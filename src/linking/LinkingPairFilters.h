#pragma once

// Which pairs of loops the linking matrix computes: two loops can only be
// linked where their height ranges overlap, so pairs whose ranges are apart
// are never built.

#include <utility>

#include "reeb/ReebGraph.h"

namespace loomik {

/// Whether the height spans of two critical pairings (highest node, lowest
/// node) overlap; spans that only touch count.
bool PairingsOverlap(const ReebGraph& graph, const std::pair<int, int>& a, const std::pair<int, int>& b);

}  // namespace loomik
