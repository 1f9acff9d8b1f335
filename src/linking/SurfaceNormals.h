#pragma once

// Normals of the surface at a vertex and across an edge, and points pushed a
// short way off the surface along them. Two loops that meet on the surface
// have no linking number; the linking stage lifts one of them off the
// surface where they would meet, never by more than kMaxLift.

#include "mesh/Surface.h"
#include "mesh/Vector3.h"

namespace loomik {

/// Longest push of a point off the surface, in mesh units.
inline constexpr double kMaxLift = 5.0;

/// mid(p, t, q) = p + t (q - p): the point at fraction t from p to q.
inline Vector3 Mid(const Vector3& p, double t, const Vector3& q) { return p + t * (q - p); }

/// Unit sum of the normals of the triangles around vertex vid (each counted
/// once, in increasing triangle order).
Vector3 WalkTrianglesAroundVertex(const Surface& mesh, int vid);

/// Unit sum of the normals of the triangles on edge eid (the second one only
/// when the edge has exactly two).
Vector3 WalkEdgeForNormal(const Surface& mesh, int eid);

/// curPt moved along normal to the side dir (+1 or -1): by half of scale, or
/// by kMaxLift once scale exceeds it.
Vector3 TranslatePoint(double dir, double scale, const Vector3& curPt, const Vector3& normal);

/// p moved by min(d, kMaxLift) along dir * normal.
inline Vector3 Lifted(const Vector3& p, double d, double dir, const Vector3& normal) {
  return p + (d < kMaxLift ? d : kMaxLift) * dir * normal;
}

/// p lifted by d over triangle t (along its normal).
inline Vector3 LiftedOverTriangle(const Surface& mesh, const Vector3& p, double d, double dir, int t) {
  return Lifted(p, d, dir, mesh.normals[t]);
}

/// p lifted by d over edge e (along the edge normal).
inline Vector3 LiftedOverEdge(const Surface& mesh, const Vector3& p, double d, double dir, int e) {
  return Lifted(p, d, dir, WalkEdgeForNormal(mesh, e));
}

}  // namespace loomik
