#pragma once

#include <optional>
#include <vector>

#include "mesh/Surface.h"
#include "mesh/Vector3.h"

namespace loomik {

/// A right-handed orthonormal frame whose third axis is the projection
/// direction: a point p has the frame coordinates (p * xAxis, p * yAxis,
/// p * direction).
struct ProjectionFrame {
  Vector3 xAxis, yAxis, direction;
};

/// Frame coordinates (p * xAxis, p * yAxis, p * direction) of a point.
inline Vector3 InFrameCoordinates(const ProjectionFrame& frame, const Vector3& p) {
  return Vector3(p * frame.xAxis, p * frame.yAxis, p * frame.direction);
}

/// The frame of the projection shared by every pair of one linking matrix:
/// the height direction turned by a fixed rotation about an axis in no
/// special position. The height direction is drawn at random, so this one is
/// too, and it is generic for the loops built from it unless they touch.
ProjectionFrame GenericProjectionFrame(const Vector3& heightDirection);

/// Linking number of two closed polygons (last point repeating the first)
/// seen along frame.direction, or nothing when that projection is degenerate
/// for them or a point is not finite (see
/// SegmentCrossings::LinkNumberInGenericProjection). A polygon of fewer
/// than two points gives 0.
std::optional<int> LinkNumberInFrame(const ProjectionFrame& frame, const Polygon& first, const Polygon& second);

/// Linking number of two disjoint closed polygons in space, from the signed
/// crossings of a plane projection.
///
/// The projection direction is chosen far from every segment direction, the
/// in-plane axes and the direction are then turned away from the remaining
/// near-degenerate angles, and both polygons are rewritten in the frame
/// (xAxis, yAxis, planeNormal). Should the projection still be degenerate
/// (a crossing through a projected vertex, or projected segments overlapping),
/// the frame is turned by a small fixed rotation and the count repeated, a
/// few times, before the polygons are taken to touch.
class LinkNumberPairPolygon {
 public:
  Polygon leftPolygon;            ///< first polygon, rewritten in the frame
  Polygon rightPolygon;           ///< second polygon, rewritten in the frame
  int linkNumber = -100000;  ///< result of the last computation
  Vector3 planePoint;          ///< point of the projection plane: the origin
  Vector3 planeNormal;        ///< projection direction (third frame axis)
  Vector3 xAxis;              ///< first in-plane axis
  Vector3 yAxis;              ///< second in-plane axis, planeNormal x xAxis

  /// Number of projections tried before a degenerate one is fatal.
  static constexpr int kProjectionAttempts = 5;

  /// Computes the linking number of two closed polygons (last point repeating
  /// the first) into linkNumber; always returns true. A polygon of fewer
  /// than two points has no segment and gives 0. Throws FatalError when every
  /// projection tried is degenerate ("point in segment", status 1; "colinear
  /// ", status 6) or the crossing sum is odd ("WRONG LINK NUMBER
  /// COMPUTATION", status 6).
  bool ComputeLinkNumberForTwoPolygons(const Polygon& leftInput, const Polygon& rightInput);

  /// Chooses planeNormal as the grid direction (azimuth, elevation) farthest
  /// from every segment direction of the two working polygons, xAxis from
  /// the projection of the first segment of leftPolygon, and yAxis.
  void FindingProjectionPlaneWithoutDegeneratePointProjecting_ANN();

  /// Turns xAxis and yAxis about planeNormal into the middle of the widest
  /// gap of the projected segment angles modulo pi/2.
  void OptimizeXYAxisMakeNoParaOrtho();

  /// Turns planeNormal and xAxis about yAxis into the middle of the widest
  /// gap of the segment angles in the (x, normal) plane.
  void OptimizeNormalMakeNoOverlapping();

  /// Linking number of the two polygons projected along the current frame
  /// (with the same retries as ComputeLinkNumberForTwoPolygons) into
  /// linkNumber; the frame must be orthonormal and right-handed.
  void ComputeLinkNumberInCurrentFrame(const Polygon& leftInput, const Polygon& rightInput);

 private:
  /// Segment vectors of leftPolygon, then of rightPolygon.
  std::vector<Vector3> SegmentVectors() const;
  /// Replaces every point but the last by its frame coordinates and the last
  /// by the new first point.
  void RewriteInFrame(Polygon& plg) const;
  /// Sets the working polygons to the inputs rewritten in the frame.
  void CopyInFrame(const Polygon& leftInput, const Polygon& rightInput);
  /// Counts the working polygons (already in the frame); on a degenerate
  /// projection turns the frame and rewrites the inputs, up to
  /// kProjectionAttempts projections in all.
  void CountWithRetries(const Polygon& leftInput, const Polygon& rightInput);
};

}  // namespace loomik
