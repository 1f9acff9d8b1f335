/*
 * Projects points, rotates them and measures azimuths for building projection frames; the
 * functions keep no state and do not normalise the unit normals and axes they are given.
 */
#include "linking/LinkNumberGeometry.h"

#include <cmath>

namespace loomik {

void ProjectingToPlane(const Vector3& basePt, const Vector3& unitNormalDir, const Vector3& point,
                       Vector3& projected) {
  projected = point - ((point - basePt) * unitNormalDir) * unitNormalDir;
}

void RotateAboutAxis(double u, double v, double w, double x, double y, double z,
                                double theta, Vector3& rotated) {
  const Vector3 a(u, v, w), p(x, y, z);
  const double c = std::cos(theta), s = std::sin(theta);
  rotated = a * ((a * p) * (1.0 - c)) + p * c + (a ^ p) * s;
}

double AngleToXAxisInPlane(const Vector3& segment) {
  const double x = segment[0], y = segment[1];
  if (x == 0) {
    if (y > 0) return kLinkHalfPi;
    if (y < 0) return kLinkThreeHalfPi;
    return 0;
  }
  if (x > 0) {
    if (y == 0) return 0;
    const double a = std::atan(y / x);
    // Here atan lies between -pi/2 and 0, so a full turn is added: (1, -1) gives -pi/4, then 7
    // pi/4.
    return y > 0 ? a : a + kLinkTwoPi;
  }
  if (y == 0) return kLinkPi;
  return std::atan(y / x) + kLinkPi;
}

}  // namespace loomik
