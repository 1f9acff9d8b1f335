// The only translation unit that includes CGAL: the exact crossing tests of
// the linking-number computation.

#include "linking/SegmentIntersection.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/intersections.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/FatalError.h"

namespace loomik::IntersectonComputing {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point_2 = Kernel::Point_2;
using Segment_2 = Kernel::Segment_2;

/// Axis-aligned bounding box in the plane.
struct Box {
  double xMin, xMax, yMin, yMax;

  bool Disjoint(const Box& o) const {
    return xMin > o.xMax || o.xMin > xMax || yMin > o.yMax || o.yMin > yMax;
  }
  void Include(const Box& o) {
    xMin = std::min(xMin, o.xMin);
    xMax = std::max(xMax, o.xMax);
    yMin = std::min(yMin, o.yMin);
    yMax = std::max(yMax, o.yMax);
  }
};

/// A projected segment with its bounding box.
struct PlaneSegment {
  Point_2 p, q;
  Box box;
};

std::vector<PlaneSegment> ProjectedSegments(const std::vector<Vector3>& ply) {
  std::vector<PlaneSegment> out;
  if (ply.size() < 2) return out;
  out.reserve(ply.size() - 1);
  for (std::size_t t = 0; t + 1 < ply.size(); ++t) {
    const Vector3& a = ply[t];
    const Vector3& b = ply[t + 1];
    out.push_back({Point_2(a[0], a[1]), Point_2(b[0], b[1]),
                   {std::min(a[0], b[0]), std::max(a[0], b[0]), std::min(a[1], b[1]),
                    std::max(a[1], b[1])}});
  }
  return out;
}

/// Consecutive segments of a polygon lie close together, so a box around a
/// run of them rejects the whole run for most segments of the other polygon.
constexpr std::size_t kRunLength = 32;

std::vector<Box> RunBoxes(const std::vector<PlaneSegment>& segs) {
  std::vector<Box> boxes;
  for (std::size_t t = 0; t < segs.size(); ++t) {
    if (t % kRunLength == 0)
      boxes.push_back(segs[t].box);
    else
      boxes.back().Include(segs[t].box);
  }
  return boxes;
}

/// Height along the 3D segment from -> to over the plane point at `at`: the
/// parameter is the planar distance ratio, computed in doubles.
double HeightAt(const Point_2& at, const Point_2& from, const Point_2& to, const Vector3& from3,
                const Vector3& to3) {
  const double t = std::sqrt(CGAL::to_double(CGAL::squared_distance(at, from)) /
                             CGAL::to_double(CGAL::squared_distance(from, to)));
  return from3[2] + (to3[2] - from3[2]) * t;
}

}  // namespace

void NewValueForLinkNumber(int crossing_type, int heightFlag, int incrementalValue,
                           int& _link_number) {
  if (crossing_type > 0)
    _link_number += heightFlag * incrementalValue;
  else
    _link_number -= heightFlag * incrementalValue;
}

CrossingCount CountSignedCrossings(const std::vector<Vector3>& inPly_a,
                                   const std::vector<Vector3>& inPly_b) {
  const std::vector<PlaneSegment> segsA = ProjectedSegments(inPly_a);
  const std::vector<PlaneSegment> segsB = ProjectedSegments(inPly_b);
  const std::vector<Box> runsB = RunBoxes(segsB);
  CrossingCount count;
  // Pairs are visited in the order (segment of a, segment of b); skipping a
  // run whose box misses ab skips exactly the pairs the segment boxes would.
  for (std::size_t i = 0; i < segsA.size(); ++i) {
    const PlaneSegment& ab = segsA[i];
    for (std::size_t run = 0; run < runsB.size(); ++run) {
      if (ab.box.Disjoint(runsB[run])) continue;
      const std::size_t runEnd = std::min(segsB.size(), (run + 1) * kRunLength);
      for (std::size_t j = run * kRunLength; j < runEnd; ++j) {
        const PlaneSegment& uv = segsB[j];
        if (ab.box.Disjoint(uv.box)) continue;
        const auto result = CGAL::intersection(Segment_2(ab.p, ab.q), Segment_2(uv.p, uv.q));
        if (!result) continue;
        const Point_2* resPoint = boost::get<Point_2>(&*result);
        if (resPoint == nullptr) {
          count.outcome = CrossingOutcome::kColinear;
          return count;
        }
        if (*resPoint == ab.p || *resPoint == ab.q || *resPoint == uv.p || *resPoint == uv.q) {
          count.outcome = CrossingOutcome::kPointInSegment;
          return count;
        }
        const int cross_type_by_fixed_uv =
            CGAL::orientation(uv.p, uv.q, ab.p) == CGAL::LEFT_TURN ? -1 : 1;
        const double height_uv = HeightAt(*resPoint, uv.p, uv.q, inPly_b[j], inPly_b[j + 1]);
        const double height_ab = HeightAt(*resPoint, ab.p, ab.q, inPly_a[i], inPly_a[i + 1]);
        const int heightFlag = height_uv > height_ab ? 1 : -1;
        NewValueForLinkNumber(cross_type_by_fixed_uv, heightFlag, 4, count.signedSum);
      }
    }
  }
  return count;
}

int LinkNumberFromCount(const CrossingCount& count) {
  switch (count.outcome) {
    case CrossingOutcome::kPointInSegment:
      throw FatalError({"point in segment"}, kExitPointInSegment);
    case CrossingOutcome::kColinear:
      throw FatalError({"colinear "}, kExitInternal);
    case CrossingOutcome::kCounted:
      break;
  }
  if (std::abs(count.signedSum) % 8 != 0)
    throw FatalError({"WRONG LINK NUMBER COMPUTATION"}, kExitInternal);
  return count.signedSum / 8;
}

int LinkNumberOfTow3DLines(const std::vector<Vector3>& inPly_a,
                           const std::vector<Vector3>& inPly_b) {
  return LinkNumberFromCount(CountSignedCrossings(inPly_a, inPly_b));
}

}  // namespace loomik::IntersectonComputing
