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
using Point_3 = Kernel::Point_3;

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

/// Box of the projected points of a polygon.
Box BoxOf(const std::vector<Vector3>& ply) {
  Box box{ply[0][0], ply[0][0], ply[0][1], ply[0][1]};
  for (const Vector3& p : ply) box.Include({p[0], p[0], p[1], p[1]});
  return box;
}

/// How two projected segments ab and uv meet.
enum class Meeting { kNone, kProper, kDegenerate };

/// Exact classification: a proper crossing has each segment's end points
/// strictly on both sides of the other's line; any other contact (an end
/// point on the other segment, overlapping collinear segments, a segment
/// shrunk to a point lying on the other) is degenerate.
Meeting Meet(const Point_2& a, const Point_2& b, const Point_2& u, const Point_2& v) {
  const int o1 = CGAL::orientation(u, v, a), o2 = CGAL::orientation(u, v, b);
  if (o1 * o2 > 0) return Meeting::kNone;
  const int o3 = CGAL::orientation(a, b, u), o4 = CGAL::orientation(a, b, v);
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

/// A uniform grid of about `cells` cells over a box; cell indices of a
/// coordinate are monotone, so the cells of a contained point lie within the
/// cell range of every box holding it.
class UniformGrid {
 public:
  UniformGrid(const Box& box, std::size_t cells) : box_(box) {
    const double w = box.xMax - box.xMin, h = box.yMax - box.yMin;
    const double target = double(std::max<std::size_t>(cells, 1));
    constexpr double kMaxSide = 4096;
    if (w > 0 && h > 0) {
      nx_ = int(std::clamp(std::sqrt(target * w / h), 1.0, kMaxSide));
      ny_ = int(std::clamp(std::sqrt(target * h / w), 1.0, kMaxSide));
    } else if (w > 0) {
      nx_ = int(std::clamp(target, 1.0, kMaxSide));
    } else if (h > 0) {
      ny_ = int(std::clamp(target, 1.0, kMaxSide));
    }
    xScale_ = w > 0 ? nx_ / w : 0;
    yScale_ = h > 0 ? ny_ / h : 0;
  }
  int Columns() const { return nx_; }
  std::size_t Size() const { return std::size_t(nx_) * std::size_t(ny_); }
  int Column(double x) const { return Index(x - box_.xMin, xScale_, nx_); }
  int Row(double y) const { return Index(y - box_.yMin, yScale_, ny_); }

 private:
  static int Index(double offset, double scale, int n) {
    const double i = offset * scale;
    if (!(i > 0)) return 0;
    return i >= n ? n - 1 : int(i);
  }
  Box box_;
  int nx_ = 1, ny_ = 1;
  double xScale_ = 0, yScale_ = 0;
};

/// The cell range [column0, column1] x [row0, row1] of a segment's box.
struct CellRange {
  int column0, column1, row0, row1;
};

CellRange CellsOf(const UniformGrid& grid, const Box& box) {
  return {grid.Column(box.xMin), grid.Column(box.xMax), grid.Row(box.yMin), grid.Row(box.yMax)};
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

std::optional<int> LinkNumberInGenericProjection(const std::vector<Vector3>& inPly_a,
                                                 const std::vector<Vector3>& inPly_b) {
  if (inPly_a.size() < 2 || inPly_b.size() < 2) return 0;
  const std::vector<PlaneSegment> segsA = ProjectedSegments(inPly_a);
  const std::vector<PlaneSegment> segsB = ProjectedSegments(inPly_b);
  const Box boxA = BoxOf(inPly_a), boxB = BoxOf(inPly_b);
  if (boxA.Disjoint(boxB)) return 0;
  // Crossings lie in both boxes; segments of a outside the common part meet
  // nothing.
  const Box common{std::max(boxA.xMin, boxB.xMin), std::min(boxA.xMax, boxB.xMax), std::max(boxA.yMin, boxB.yMin),
                   std::min(boxA.yMax, boxB.yMax)};
  // About four segments per cell: loops often run close beside each other,
  // and finer cells make long segments fill more of them without separating
  // those neighbours.
  const UniformGrid grid(common, (segsA.size() + segsB.size()) / 4);

  // The segments of a per cell, in one array with offsets.
  std::vector<std::size_t> start(grid.Size() + 1, 0);
  std::vector<CellRange> rangeA(segsA.size());
  for (std::size_t i = 0; i < segsA.size(); ++i) {
    if (segsA[i].box.Disjoint(common)) continue;
    rangeA[i] = CellsOf(grid, segsA[i].box);
    for (int r = rangeA[i].row0; r <= rangeA[i].row1; ++r)
      for (int c = rangeA[i].column0; c <= rangeA[i].column1; ++c) ++start[std::size_t(r) * grid.Columns() + c + 1];
  }
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  std::vector<std::size_t> cellSegments(start.back());
  {
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < segsA.size(); ++i) {
      if (segsA[i].box.Disjoint(common)) continue;
      for (int r = rangeA[i].row0; r <= rangeA[i].row1; ++r)
        for (int c = rangeA[i].column0; c <= rangeA[i].column1; ++c)
          cellSegments[fill[std::size_t(r) * grid.Columns() + c]++] = i;
    }
  }

  const double touching = kTouchingGap * Scale(inPly_a, inPly_b);
  int signedSum = 0;
  for (std::size_t j = 0; j < segsB.size(); ++j) {
    const PlaneSegment& uv = segsB[j];
    if (uv.box.Disjoint(common)) continue;
    const CellRange range = CellsOf(grid, uv.box);
    for (int r = range.row0; r <= range.row1; ++r) {
      for (int c = range.column0; c <= range.column1; ++c) {
        const std::size_t cell = std::size_t(r) * grid.Columns() + c;
        for (std::size_t k = start[cell]; k < start[cell + 1]; ++k) {
          const std::size_t i = cellSegments[k];
          const PlaneSegment& ab = segsA[i];
          if (ab.box.Disjoint(uv.box)) continue;
          // A pair sharing several cells is tested in the one cell holding
          // the low corner of the overlap of its boxes.
          if (grid.Column(std::max(ab.box.xMin, uv.box.xMin)) != c || grid.Row(std::max(ab.box.yMin, uv.box.yMin)) != r)
            continue;
          switch (Meet(ab.p, ab.q, uv.p, uv.q)) {
            case Meeting::kNone:
              continue;
            case Meeting::kDegenerate:
              return std::nullopt;
            case Meeting::kProper:
              break;
          }
          // The sign of the crossing is the orientation of the two segments
          // in space; zero when they meet there.
          const Vector3 &a = inPly_a[i], &b = inPly_a[i + 1], &u = inPly_b[j], &v = inPly_b[j + 1];
          const CGAL::Orientation side = CGAL::orientation(Point_3(a[0], a[1], a[2]), Point_3(b[0], b[1], b[2]),
                                                           Point_3(u[0], u[1], u[2]), Point_3(v[0], v[1], v[2]));
          if (side == CGAL::COPLANAR || GapAtCrossing(a, b, u, v) <= touching) return std::nullopt;
          signedSum += side == CGAL::POSITIVE ? 1 : -1;
        }
      }
    }
  }
  if (signedSum % 2 != 0) return std::nullopt;
  return signedSum / 2;
}

}  // namespace loomik::IntersectonComputing
