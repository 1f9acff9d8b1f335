#pragma once

// Checks on the polygons of the linking stage: point lists compared point by
// point, and the distance between two polygons.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "mesh/Surface.h"
#include "mesh/Vector3.h"

namespace loomik::testing {

/// Expects two point lists to agree point by point.
inline void ExpectSamePoints(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < actual.size(); ++k)
    EXPECT_NEAR(Norm(actual[k] - expected[k]), 0, 1e-6)
        << "point " << k << ": (" << actual[k][0] << ", " << actual[k][1] << ", " << actual[k][2] << ")";
}

/// Distance between the segments [p1, q1] and [p2, q2] (closest points by
/// clamped parameters, degenerate segments included).
inline double SegmentDistance(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const double a = d1 * d1, e = d2 * d2, f = d2 * r;
  double s = 0, t = 0;
  if (a == 0 && e == 0) return Norm(r);
  if (a == 0) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = d1 * r;
    if (e == 0) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = d1 * d2, denom = a * e - b * b;
      s = denom != 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  return Norm((p1 + s * d1) - (p2 + t * d2));
}

/// Smallest distance between a segment of one polygon and one of the other.
inline double PolygonDistance(const Polygon& a, const Polygon& b) {
  double best = std::numeric_limits<double>::infinity();
  const std::vector<Vector3>&p = a.points, &q = b.points;
  for (std::size_t i = 0; i + 1 < p.size(); ++i)
    for (std::size_t j = 0; j + 1 < q.size(); ++j)
      best = std::min(best, SegmentDistance(p[i], p[i + 1], q[j], q[j + 1]));
  return best;
}

/// Whether a polygon is closed: at least two points, the last repeating the
/// first exactly.
inline bool IsClosed(const Polygon& p) {
  const std::vector<Vector3>& v = p.points;
  return v.size() >= 2 && v.front()[0] == v.back()[0] && v.front()[1] == v.back()[1] && v.front()[2] == v.back()[2];
}

}  // namespace loomik::testing
