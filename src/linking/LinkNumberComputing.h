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

/// The frame of the projection shared by every pair of one linking matrix:
/// the height direction turned by a fixed rotation about an axis in no
/// special position. The height direction is drawn at random, so this one is
/// too, and it is generic for the loops built from it unless they touch.
ProjectionFrame GenericProjectionFrame(const Vector3& heightDirection);

/// Linking number of two closed polygons (last point repeating the first)
/// seen along frame.direction, or nothing when that projection is degenerate
/// for them or a point is not finite (see
/// IntersectonComputing::LinkNumberInGenericProjection). A polygon of fewer
/// than two points gives 0.
std::optional<int> LinkNumberInFrame(const ProjectionFrame& frame, const Polygon& first, const Polygon& second);

/// Linking number of two disjoint closed polygons in space, from the signed
/// crossings of a plane projection.
///
/// The projection direction is chosen far from every segment direction, the
/// in-plane axes and the direction are then turned away from the remaining
/// near-degenerate angles, and both polygons are rewritten in the frame
/// (_xAxis, _yAxis, _planeNormal). Should the projection still be degenerate
/// (a crossing through a projected vertex, or projected segments overlapping),
/// the frame is turned by a small fixed rotation and the count repeated, a
/// few times, before the polygons are taken to touch.
class LinkNumberPairPolygon {
 public:
  Polygon leftPlg;            ///< first polygon, rewritten in the frame
  Polygon rightPlg;           ///< second polygon, rewritten in the frame
  int _link_number = -100000;  ///< result of the last computation
  Vector3 _ptOnPlane;          ///< point of the projection plane: the origin
  Vector3 _planeNormal;        ///< projection direction (third frame axis)
  Vector3 _xAxis;              ///< first in-plane axis
  Vector3 _yAxis;              ///< second in-plane axis, _planeNormal x _xAxis

  /// Number of projections tried before a degenerate one is fatal.
  static constexpr int kProjectionAttempts = 5;

  /// Computes the linking number of two closed polygons (last point repeating
  /// the first) into _link_number; always returns true. A polygon of fewer
  /// than two points has no segment and gives 0. Throws FatalError when every
  /// projection tried is degenerate ("point in segment", status 1; "colinear
  /// ", status 6) or the crossing sum is odd ("WRONG LINK NUMBER
  /// COMPUTATION", status 6).
  bool ComputeLinkNumberForTwoPolygons(const Polygon& inLeftPlg, const Polygon& inRightPlg);

  /// Chooses _planeNormal as the grid direction (azimuth, elevation) farthest
  /// from every segment direction of the two working polygons, _xAxis from
  /// the projection of the first segment of leftPlg, and _yAxis.
  void FindingProjectionPlaneWithoutDegeneratePointProjecting_ANN();

  /// Turns _xAxis and _yAxis about _planeNormal into the middle of the widest
  /// gap of the projected segment angles modulo pi/2.
  void OptimizeXYAxisMakeNoParaOrtho();

  /// Turns _planeNormal and _xAxis about _yAxis into the middle of the widest
  /// gap of the segment angles in the (x, normal) plane, then rewrites both
  /// working polygons in the frame.
  void OptimizeNormalMakeNoOverlapping();

  /// Linking number of the two polygons projected along the current frame
  /// (with the same retries as ComputeLinkNumberForTwoPolygons) into
  /// _link_number; the frame must be orthonormal and right-handed.
  void ComputeLinkNumberInCurrentFrame(const Polygon& inLeftPlg, const Polygon& inRightPlg);

 private:
  /// Segment vectors of leftPlg, then of rightPlg.
  std::vector<Vector3> SegmentVectors() const;
  /// Replaces every point but the last by its frame coordinates and the last
  /// by the new first point.
  void RewriteInFrame(Polygon& plg) const;
  /// Sets the working polygons to the inputs rewritten in the frame.
  void CopyInFrame(const Polygon& inLeftPlg, const Polygon& inRightPlg);
  /// Counts the working polygons (already in the frame); on a degenerate
  /// projection turns the frame and rewrites the inputs, up to
  /// kProjectionAttempts projections in all.
  void CountWithRetries(const Polygon& inLeftPlg, const Polygon& inRightPlg);
};

}  // namespace loomik
