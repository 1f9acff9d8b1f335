#pragma once

#include <utility>

#include "mesh/Surface.h"
#include "mesh/Vector3.h"

namespace loomik {

/// One step of a polygon on the surface: its two points, each with where it
/// lies: a mesh vertex or a point inside a mesh edge.
struct StepOnSurface {
  PointType fromType, toType;
  Vector3 from, to;
};

/// Where two steps meet.
struct StepMeeting {
  bool meet = false;  ///< the two steps meet
  Vector3 point;      ///< the meeting point, when they meet
  /// Where the meeting point lies: a vertex, inside an edge, or inside a
  /// triangle.
  PointType where;
  int abEnd = 0;  ///< 0 inside the first step, 1 its first point, 2 its second
  int cdEnd = 0;  ///< the same for the second step
};

/// Meeting point of two short steps on the mesh surface. Two steps can only
/// meet at a shared end point, on a shared edge or inside a triangle crossed
/// by both, so the test is combinatorial first and uses the positions only
/// to order points along an edge or to intersect two lines inside one
/// triangle. Points other than vertex and edge points give no meeting point.
/// Throws FatalError ("AB is not an edge ", status 6) when two vertex points
/// that must form a mesh edge do not, and as LineMeetingOnSegment does.
StepMeeting MeetingOfSteps(const Surface& mesh, const StepOnSurface& ab, const StepOnSurface& cd);

/// Meeting point of the coplanar lines AB and CD, which must lie on the
/// segment AB. Throws FatalError ("ERROR IN 3D LINES INTERSECTION
/// COMPUTATION", status 9) for parallel lines or a meeting point outside AB.
Vector3 LineMeetingOnSegment(const Vector3& A, const Vector3& B, const Vector3& C, const Vector3& D);

}  // namespace loomik
