#pragma once

#include <optional>
#include <vector>

#include "mesh/Vector3.h"

namespace loomik::SegmentCrossings {

/// How a crossing count over a projection ended.
enum class CrossingOutcome {
  kCounted,         ///< every crossing was proper; the sum is valid
  kPointInSegment,  ///< a crossing lies on an end point of a projected segment
  kColinear,        ///< two projected segments overlap along a piece of line
};

/// Result of CountSignedCrossings.
struct CrossingCount {
  CrossingOutcome outcome = CrossingOutcome::kCounted;
  int signedSum = 0;  ///< +-4 per proper crossing; partial when degenerate
};

/// Adds heightFlag * incrementalValue to linkNumber when crossingType > 0
/// and subtracts it otherwise.
void NewValueForLinkNumber(int crossingType, int heightFlag, int incrementalValue,
                           int& linkNumber);

/// Signed crossing sum of two closed polygons given in projection frame
/// coordinates (x, y in the plane, z the height). Each proper crossing of a
/// segment ab of the first with a segment uv of the second adds
/// 4 * (a left of u->v ? -1 : +1) * (second above first ? +1 : -1), decided
/// with exact predicates. Stops at the first degenerate crossing.
CrossingCount CountSignedCrossings(const std::vector<Vector3>& firstPolygon,
                                   const std::vector<Vector3>& secondPolygon);

/// The linking number for a count: signedSum / 8. Throws FatalError for a
/// degenerate projection ("point in segment", status 1; "colinear ", status
/// 6) and for a sum that is not a multiple of 8 ("WRONG LINK NUMBER
/// COMPUTATION", status 6).
int LinkNumberFromCount(const CrossingCount& count);

/// Linking number of two closed polygons given in projection frame
/// coordinates, or nothing when this projection is degenerate for the pair: a
/// vertex projects onto the other polygon, projected segments overlap, or two
/// segments meet in space, or pass closer there than a billionth of the
/// largest coordinate (so close that rounding would decide the sign). Only
/// segment pairs that pass through a common cell of a uniform grid over the
/// common part of the two polygons' boxes are tested, each pair once, so the
/// work grows with the number of segments and crossings rather than with
/// their product. Every decision is an exact predicate on the given
/// coordinates: the crossing test (plane orientations) and the crossing's sign
/// (the orientation of the two segments in space).
std::optional<int> LinkNumberInGenericProjection(const std::vector<Vector3>& firstPolygon,
                                                 const std::vector<Vector3>& secondPolygon);

/// What SegmentCrossing returns for a degenerate contact.
inline constexpr int kDegenerateCrossing = 2;

/// The contribution of segment ab of one polygon and segment uv of another,
/// in frame coordinates, to the doubled linking number: +-1 for a proper
/// crossing of their projections (the sign of the orientation of a, b, u, v
/// in space), 0 when the projections do not meet, and kDegenerateCrossing
/// when they meet otherwise (an end point on the other segment, overlapping
/// segments), when the segments meet in space, or when their heights over
/// the crossing differ by at most `touching`. Reversing one segment negates
/// the result (but kDegenerateCrossing). LinkNumberInGenericProjection sums
/// these over all segment pairs.
int SegmentCrossing(const Vector3& a, const Vector3& b, const Vector3& u, const Vector3& v, double touching);

/// The gap at a crossing below which LinkNumberInGenericProjection takes two
/// polygons whose largest absolute coordinate is `scale` to touch.
double TouchingGap(double scale);

}  // namespace loomik::SegmentCrossings
