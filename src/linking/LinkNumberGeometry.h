#pragma once

#include "mesh/Vector3.h"

namespace loomik {

// Angle constants of the projection search. They are kept at these short
// decimal values (not M_PI) so that the chosen frames are reproducible.
inline constexpr double kLinkPi = 3.14159265;
inline constexpr double kLinkTwoPi = 6.2831853;
inline constexpr double kLinkHalfPi = 1.570796325;
inline constexpr double kLinkThreeHalfPi = 3.14159265 * 1.5;

/// Orthogonal projection of point onto the plane through basePt with unit
/// normal unitNormalDir.
void ProjectingToPlane(const Vector3& basePt, const Vector3& unitNormalDir, const Vector3& point,
                       Vector3& projected);

/// Rotates the point (x, y, z) by theta about the unit axis (u, v, w) through
/// the origin (Rodrigues' formula).
void RotateAboutAxis(double u, double v, double w, double x, double y, double z,
                                double theta, Vector3& rotated);

/// Rotates p by theta about the unit axis through the origin.
inline Vector3 RotatedAbout(const Vector3& axis, const Vector3& p, double theta) {
  Vector3 out;
  RotateAboutAxis(axis[0], axis[1], axis[2], p[0], p[1], p[2], theta, out);
  return out;
}

/// Azimuth of a direction in [0, 2 pi): the angle of (x, y) from the x axis,
/// 0 for a vertical or zero vector.
double AngleToXAxisInPlane(const Vector3& segment);

}  // namespace loomik
