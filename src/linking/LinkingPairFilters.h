#pragma once

// Which pairs of loops the linking matrix computes, and which of their arcs
// can be drawn straight.
//
// Two loops can only be linked where their height ranges overlap, so pairs
// whose ranges are apart are never built. Within a pair, an arc that keeps
// more than kStraightMargin above or below the whole other loop has no
// crossing with it whatever its shape, so its inner points are dropped,
// which keeps the polygons short.

#include <utility>
#include <vector>

#include "mesh/Surface.h"
#include "reeb/ReebGraph.h"

namespace loomik {

/// (minimum, maximum) height.
using HeightRange = std::pair<double, double>;

/// How far (in height) an arc must stay from the other loop to be drawn
/// straight.
inline constexpr double kStraightMargin = 5.0;

/// Range of p * heightDirection over the first `count` points p of each
/// polygon, where `count` is the point count of the same polygon in
/// countFrom (the plain and the offset path of an arc have equal counts);
/// (0, 0) for an empty one. One range per polygon of countFrom.
std::vector<HeightRange> ArcHeightRanges(const std::vector<Polygon>& paths, const std::vector<Polygon>& countFrom,
                                         const Vector3& heightDirection);

/// (smallest minimum, largest maximum) of the ranges of a loop's arcs.
HeightRange LoopHeightRange(const ReebLoop& loop, const std::vector<HeightRange>& arcRanges);

/// Both ends of a range truncated toward zero: the whole heights the range
/// spans, compared against with the margin.
HeightRange Truncated(const HeightRange& range);

/// One flag per arc position of loop: the arc's range lies more than
/// kStraightMargin above or below `other`.
std::vector<bool> StraightFlags(const ReebLoop& loop, const std::vector<HeightRange>& arcRanges,
                                const HeightRange& other);

/// Whether the height spans of two critical pairings (highest node, lowest
/// node) overlap; spans that only touch count.
bool PairingsOverlap(const ReebGraph& graph, const std::pair<int, int>& a, const std::pair<int, int>& b);

}  // namespace loomik
