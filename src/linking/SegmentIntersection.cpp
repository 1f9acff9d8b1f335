// The only translation unit that includes CGAL: the exact crossing tests of
// the linking-number computation.

#include "linking/SegmentIntersection.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/intersections.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/FatalError.h"
#include "linking/PlaneGrid.h"

namespace loomik::SegmentCrossings {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point_2 = Kernel::Point_2;
using Segment_2 = Kernel::Segment_2;
using Point_3 = Kernel::Point_3;
using Box = PlaneBox;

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

/// Box of the projected points of a polygon.
Box BoxOf(const std::vector<Vector3>& ply) {
  Box box{ply[0][0], ply[0][0], ply[0][1], ply[0][1]};
  for (const Vector3& p : ply) box.Include({p[0], p[0], p[1], p[1]});
  return box;
}

/// How two projected segments ab and uv meet.
enum class Meeting { kNone, kProper, kDegenerate };

/// CGAL::orientation(p, q, r), decided in doubles when the rounding error
/// bound of the determinant (Shewchuk's, for the differences of the inputs)
/// leaves its sign certain, exactly otherwise. Most segment pairs of loops
/// running side by side are told apart by the first branch.
int Orientation(const Point_2& p, const Point_2& q, const Point_2& r) {
  const double left = (q.x() - p.x()) * (r.y() - p.y()), right = (q.y() - p.y()) * (r.x() - p.x());
  const double det = left - right, magnitude = std::fabs(left) + std::fabs(right);
  constexpr double kErrorBound = 3.3306690738754716e-16;  // (3 + 16 eps) eps, eps = 2^-53
  // Far above the subnormal range, where the bound holds.
  constexpr double kSmallest = 1e-200;
  if (magnitude > kSmallest && std::fabs(det) > kErrorBound * magnitude) return det > 0 ? 1 : -1;
  return int(CGAL::orientation(p, q, r));
}

/// Exact classification: a proper crossing has each segment's end points
/// strictly on both sides of the other's line; any other contact (an end
/// point on the other segment, overlapping collinear segments, a segment
/// shrunk to a point lying on the other) is degenerate.
Meeting Meet(const Point_2& a, const Point_2& b, const Point_2& u, const Point_2& v) {
  const int o1 = Orientation(u, v, a), o2 = Orientation(u, v, b);
  if (o1 * o2 > 0) return Meeting::kNone;
  const int o3 = Orientation(a, b, u), o4 = Orientation(a, b, v);
  if (o3 * o4 > 0) return Meeting::kNone;
  if (o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) return Meeting::kProper;
  if (o1 == 0 && o2 == 0 && o3 == 0 && o4 == 0) {
    // On one line: the segments meet when their lexicographic spans do.
    const Point_2& abLow = CGAL::compare_xy(a, b) == CGAL::SMALLER ? a : b;
    const Point_2& abHigh = &abLow == &a ? b : a;
    const Point_2& uvLow = CGAL::compare_xy(u, v) == CGAL::SMALLER ? u : v;
    const Point_2& uvHigh = &uvLow == &u ? v : u;
    if (CGAL::compare_xy(abHigh, uvLow) == CGAL::SMALLER || CGAL::compare_xy(uvHigh, abLow) == CGAL::SMALLER)
      return Meeting::kNone;
  }
  return Meeting::kDegenerate;
}

/// Polygons closer than this, relative to their largest coordinate, at a
/// crossing are taken to touch: their crossing's sign would be decided by
/// rounding.
constexpr double kTouchingGap = 1e-9;

/// Largest absolute coordinate of the points.
double Scale(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  double scale = 0;
  for (const std::vector<Vector3>* ply : {&a, &b})
    for (const Vector3& p : *ply) scale = std::max({scale, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
  return scale;
}

/// Height difference of the segments ab and uv over their crossing in the
/// plane (they cross properly there).
double GapAtCrossing(const Vector3& a, const Vector3& b, const Vector3& u, const Vector3& v) {
  const double abx = b[0] - a[0], aby = b[1] - a[1], uvx = v[0] - u[0], uvy = v[1] - u[1];
  const double aux = u[0] - a[0], auy = u[1] - a[1];
  const double denominator = abx * uvy - aby * uvx;
  const double t = (aux * uvy - auy * uvx) / denominator, s = (aux * aby - auy * abx) / denominator;
  return std::fabs((u[2] + s * (v[2] - u[2])) - (a[2] + t * (b[2] - a[2])));
}

/// Median of the longer box side of the segments.
double MedianExtent(const std::vector<PlaneSegment>& a, const std::vector<PlaneSegment>& b) {
  std::vector<double> extents;
  extents.reserve(a.size() + b.size());
  for (const std::vector<PlaneSegment>* segs : {&a, &b})
    for (const PlaneSegment& s : *segs) extents.push_back(std::max(s.box.xMax - s.box.xMin, s.box.yMax - s.box.yMin));
  if (extents.empty()) return 0;
  std::nth_element(extents.begin(), extents.begin() + extents.size() / 2, extents.end());
  return extents[extents.size() / 2];
}

/// The crossing of the segments ab and uv (frame coordinates; p, q and
/// u2, v2 their projections): +-1 for a proper crossing, signed by the
/// orientation of the two segments in space, 0 when they do not meet in the
/// plane, kDegenerateCrossing for any other contact, for segments that meet
/// in space, and for a gap at the crossing of at most `touching`.
int CrossingOf(const Point_2& p, const Point_2& q, const Point_2& u2, const Point_2& v2, const Vector3& a,
               const Vector3& b, const Vector3& u, const Vector3& v, double touching) {
  switch (Meet(p, q, u2, v2)) {
    case Meeting::kNone:
      return 0;
    case Meeting::kDegenerate:
      return kDegenerateCrossing;
    case Meeting::kProper:
      break;
  }
  // The sign of the crossing is the orientation of the two segments in
  // space; zero when they meet there.
  const CGAL::Orientation side = CGAL::orientation(Point_3(a[0], a[1], a[2]), Point_3(b[0], b[1], b[2]),
                                                   Point_3(u[0], u[1], u[2]), Point_3(v[0], v[1], v[2]));
  if (side == CGAL::COPLANAR || GapAtCrossing(a, b, u, v) <= touching) return kDegenerateCrossing;
  return side == CGAL::POSITIVE ? 1 : -1;
}

}  // namespace

int SegmentCrossing(const Vector3& a, const Vector3& b, const Vector3& u, const Vector3& v, double touching) {
  return CrossingOf(Point_2(a[0], a[1]), Point_2(b[0], b[1]), Point_2(u[0], u[1]), Point_2(v[0], v[1]), a, b, u,
                    v, touching);
}

double TouchingGap(double scale) { return kTouchingGap * scale; }

void NewValueForLinkNumber(int crossingType, int heightFlag, int incrementalValue,
                           int& linkNumber) {
  if (crossingType > 0)
    linkNumber += heightFlag * incrementalValue;
  else
    linkNumber -= heightFlag * incrementalValue;
}

CrossingCount CountSignedCrossings(const std::vector<Vector3>& firstPolygon,
                                   const std::vector<Vector3>& secondPolygon) {
  const std::vector<PlaneSegment> segsA = ProjectedSegments(firstPolygon);
  const std::vector<PlaneSegment> segsB = ProjectedSegments(secondPolygon);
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
        const int crossTypeByFixedUV =
            CGAL::orientation(uv.p, uv.q, ab.p) == CGAL::LEFT_TURN ? -1 : 1;
        const double heightUV = HeightAt(*resPoint, uv.p, uv.q, secondPolygon[j], secondPolygon[j + 1]);
        const double heightAB = HeightAt(*resPoint, ab.p, ab.q, firstPolygon[i], firstPolygon[i + 1]);
        const int heightFlag = heightUV > heightAB ? 1 : -1;
        NewValueForLinkNumber(crossTypeByFixedUV, heightFlag, 4, count.signedSum);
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

std::optional<int> LinkNumberInGenericProjection(const std::vector<Vector3>& firstPolygon,
                                                 const std::vector<Vector3>& secondPolygon) {
  if (firstPolygon.size() < 2 || secondPolygon.size() < 2) return 0;
  const std::vector<PlaneSegment> segsA = ProjectedSegments(firstPolygon);
  const std::vector<PlaneSegment> segsB = ProjectedSegments(secondPolygon);
  const Box boxA = BoxOf(firstPolygon), boxB = BoxOf(secondPolygon);
  if (boxA.Disjoint(boxB)) return 0;
  // Crossings lie in both boxes; segments of a outside the common part meet
  // nothing.
  const Box common{std::max(boxA.xMin, boxB.xMin), std::min(boxA.xMax, boxB.xMax), std::max(boxA.yMin, boxB.yMin),
                   std::min(boxA.yMax, boxB.yMax)};
  const SquareGrid grid(common, MedianExtent(segsA, segsB), segsA.size() + segsB.size());

  // The segments of a per cell, in one array with offsets.
  std::vector<std::size_t> start(grid.Size() + 1, 0);
  for (const PlaneSegment& ab : segsA)
    if (!ab.box.Disjoint(common)) grid.ForCellsAlong(ab.p.x(), ab.p.y(), ab.q.x(), ab.q.y(), [&](std::size_t cell) { ++start[cell + 1]; });
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  std::vector<std::size_t> cellSegments(start.back());
  {
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < segsA.size(); ++i)
      if (!segsA[i].box.Disjoint(common))
        grid.ForCellsAlong(segsA[i].p.x(), segsA[i].p.y(), segsA[i].q.x(), segsA[i].q.y(), [&](std::size_t cell) { cellSegments[fill[cell]++] = i; });
  }

  // Two segments that cross share the cell of their crossing; a pair that
  // shares several cells is tested in the first of them along uv only.
  const double touching = TouchingGap(Scale(firstPolygon, secondPolygon));
  constexpr std::size_t kNone = std::size_t(-1);
  std::vector<std::size_t> lastTestedWith(segsA.size(), kNone);
  int signedSum = 0;
  bool degenerate = false;
  for (std::size_t j = 0; j < segsB.size() && !degenerate; ++j) {
    const PlaneSegment& uv = segsB[j];
    if (uv.box.Disjoint(common)) continue;
    grid.ForCellsAlong(uv.p.x(), uv.p.y(), uv.q.x(), uv.q.y(), [&](std::size_t cell) {
      for (std::size_t k = start[cell]; k < start[cell + 1] && !degenerate; ++k) {
        const std::size_t i = cellSegments[k];
        if (lastTestedWith[i] == j) continue;
        lastTestedWith[i] = j;
        const PlaneSegment& ab = segsA[i];
        if (ab.box.Disjoint(uv.box)) continue;
        const int crossing = CrossingOf(ab.p, ab.q, uv.p, uv.q, firstPolygon[i], firstPolygon[i + 1],
                                        secondPolygon[j], secondPolygon[j + 1], touching);
        if (crossing == kDegenerateCrossing)
          degenerate = true;
        else
          signedSum += crossing;
      }
    });
  }
  if (degenerate) return std::nullopt;
  if (signedSum % 2 != 0) return std::nullopt;
  return signedSum / 2;
}

}  // namespace loomik::SegmentCrossings
