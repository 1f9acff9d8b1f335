#pragma once

#include <vector>

#include "mesh/Surface.h"

namespace loomik {

/// Rotates point (x, y, z) by the rotation that takes direction (u, v, w) to
/// the z axis; points at one height along (u, v, w) end in one plane z = const.
/// A direction along z itself leaves the point unchanged.
void RotateDirectionToZAxis(double u, double v, double w, double x, double y, double z,
                                     Vector3& result);

/// Rotates all (closed) polygons about the z axis by the angle that keeps
/// their edges farthest from running parallel or perpendicular to the x and y
/// axes, so that crossing-number tests along x meet no degenerate edge.
void OptimizeXYAxisMakeNoParaOrtho(std::vector<Polygon>& polygons);

/// Crossing-number test: whether basePt lies inside the closed polygon, in
/// the plane of the two given axes (rays run along rayAxis).
bool InsidePolygon(const Polygon& polygon, const Vector3& basePt, int rayAxis, int perpAxis);

/// Crossing-number test against all polygons but the first, counted
/// together: inside when the total number of crossings is odd. Translates
/// every polygon (the first included) so that basePt is the origin.
bool InsideRegion(std::vector<Polygon>& refPolygons, const Vector3& basePt, int perpAxis, int rayAxis);

/// Nesting of two closed curves: 1 when rhs lies inside lhs (tested at its
/// first point), else 2 when lhs lies inside rhs, else 0.
char LevelSetSeparationProperty(const Polygon& lhs, const Polygon& rhs, int rayAxis, int perpAxis);

}  // namespace loomik
