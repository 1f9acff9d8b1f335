/*
 * Plane geometry for closed polygons whose last point repeats the first. One routine turns a
 * chosen direction onto z, so that a level set lies flat in x and y; another spins the polygons
 * about z, away from the axes. The inside tests then count edge crossings along a ray, and an odd
 * count means inside.
 */
#include "reeb/LevelSetGeometry.h"

#include <algorithm>
#include <cmath>

namespace loomik {
namespace {

constexpr double kPi = 3.1415927;
constexpr double kHalfPi = 1.57079635;
constexpr double kInvPi = 1.0 / 3.1415927;

/// Number of edges of the closed polygon (translated by -origin in the plane
/// of the two axes) that cross the positive ray from the origin.
int CrossingCount(const Polygon& polygon, double originRay, double originPerp, int rayAxis, int perpAxis) {
  const int n = int(polygon.points.size()) - 1;  // the closing point is not counted
  if (n < 1) return 0;
  int crossings = 0;
  for (int i = 0; i < n; ++i) {
    const int i1 = (i + n - 1) % n;
    const double x = polygon.points[i][rayAxis] - originRay;
    const double y = polygon.points[i][perpAxis] - originPerp;
    const double x1 = polygon.points[i1][rayAxis] - originRay;
    const double y1 = polygon.points[i1][perpAxis] - originPerp;
    // The half-open test (y > 0 against y <= 0) counts a vertex lying on the ray once where the
    // curve passes through, and skips edges along the ray.
    if ((y > 0 && y1 <= 0) || (y1 > 0 && y <= 0)) {
      // The sign of the ray intercept, without dividing: previous point (2,-1) and current point
      // (2,1) give (-4) * (-2) = 8, a crossing.
      if ((x * y1 - x1 * y) * (y1 - y) > 0) ++crossings;
    }
  }
  return crossings;
}

}  // namespace

void RotateDirectionToZAxis(double u, double v, double w, double x, double y, double z,
                                     Vector3& result) {
  const double d = std::sqrt(u * u + v * v + w * w);
  const double r = std::sqrt(u * u + v * v);
  if (r == 0.0) {
    result.Set(x, y, z);
    return;
  }
  result.Set(((u * w * x + v * w * y) / r - z * r) / d, (u * y - v * x) / r, (u * x + v * y + w * z) / d);
}

void OptimizeXYAxisMakeNoParaOrtho(std::vector<Polygon>& polygons) {
  std::vector<double> angles;
  for (const Polygon& polygon : polygons) {
    const std::vector<Vector3>& p = polygon.points;
    for (std::size_t t = 0; t + 1 < p.size(); ++t) {
      const double dx = p[t + 1][0] - p[t][0];
      const double dy = p[t + 1][1] - p[t][1];
      double a = 0;
      if (dx != 0) {
        a = std::atan(dy / dx) + kPi;
        // Folds the angle into a quarter turn, so perpendicular edges coincide: slopes 1 and -1
        // both end near 0.785.
        a = a - std::trunc(2.0 * a * kInvPi) * kHalfPi;
      }
      angles.push_back(a);
    }
  }
  // Both ends of the quarter turn bound the gaps, even without edges.
  angles.push_back(0.0);
  angles.push_back(kHalfPi);
  std::sort(angles.begin(), angles.end());

  double gapStart = 0, gapEnd = 0;
  for (std::size_t k = 0; k + 1 < angles.size(); ++k) {
    if (angles[k + 1] - angles[k] > gapEnd - gapStart) {
      gapStart = angles[k];
      gapEnd = angles[k + 1];
    }
  }
  // Turning the middle of the widest gap onto an axis leaves every edge at least half the gap away
  // from both axes.
  const double rotAngle = -(gapStart + gapEnd) / 2;
  const double c = std::cos(rotAngle), s = std::sin(rotAngle);
  for (Polygon& polygon : polygons) {
    std::vector<Vector3>& p = polygon.points;
    if (p.size() < 2) continue;
    for (std::size_t t = 0; t + 1 < p.size(); ++t) p[t].Set(p[t][0] * c - p[t][1] * s, p[t][0] * s + p[t][1] * c, p[t][2]);
    // Copied, not rotated, so the polygon closes exactly.
    p.back() = p.front();
  }
}

bool InsidePolygon(const Polygon& polygon, const Vector3& basePt, int rayAxis, int perpAxis) {
  if (polygon.points.size() < 2) return false;
  return CrossingCount(polygon, basePt[rayAxis], basePt[perpAxis], rayAxis, perpAxis) % 2 == 1;
}

// The axis parameters come in the opposite order to InsidePolygon, and the caller's polygons stay
// translated.
bool InsideRegion(std::vector<Polygon>& refPolygons, const Vector3& basePt, int perpAxis, int rayAxis) {
  for (Polygon& polygon : refPolygons) {
    for (Vector3& p : polygon.points) {
      p[rayAxis] -= basePt[rayAxis];
      p[perpAxis] -= basePt[perpAxis];
    }
  }
  int crossings = 0;
  for (std::size_t k = 1; k < refPolygons.size(); ++k) {
    if (refPolygons[k].points.size() < 2) continue;
    crossings += CrossingCount(refPolygons[k], 0.0, 0.0, rayAxis, perpAxis);
  }
  return crossings % 2 == 1;
}

// One point decides each test, which presumes curves that do not cross.
char LevelSetSeparationProperty(const Polygon& lhs, const Polygon& rhs, int rayAxis, int perpAxis) {
  if (!rhs.points.empty() && InsidePolygon(lhs, rhs.points.front(), rayAxis, perpAxis)) return 1;
  if (!lhs.points.empty() && InsidePolygon(rhs, lhs.points.front(), rayAxis, perpAxis)) return 2;
  return 0;
}

}  // namespace loomik
