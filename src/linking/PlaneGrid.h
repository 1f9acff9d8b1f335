#pragma once

// A box and a uniform grid of square cells in the projection plane, for
// finding the segments that may cross a given one.

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace loomik {

/// Axis-aligned bounding box in the plane.
struct PlaneBox {
  double xMin, xMax, yMin, yMax;

  bool Disjoint(const PlaneBox& o) const {
    return xMin > o.xMax || o.xMin > xMax || yMin > o.yMax || o.yMin > yMax;
  }
  void Include(const PlaneBox& o) {
    xMin = std::min(xMin, o.xMin);
    xMax = std::max(xMax, o.xMax);
    yMin = std::min(yMin, o.yMin);
    yMax = std::max(yMax, o.yMax);
  }
};

/// A uniform grid of square cells over a box, about as wide as the segments
/// are long, so that the segments sharing a cell are mostly neighbours along
/// the two polygons even where loops run side by side; larger where that
/// would give more than about `maxCells` cells (the cell counts are cleared
/// for every pair, so one per segment is the most worth having).
class SquareGrid {
 public:
  SquareGrid(const PlaneBox& box, double segmentLength, std::size_t maxCells) : box_(box) {
    const double w = box.xMax - box.xMin, h = box.yMax - box.yMin;
    const double budget = double(std::max<std::size_t>(maxCells, 1));
    double side = std::max(segmentLength, std::sqrt(w * h / budget));
    // A box flat in one direction: its cells are limited along the other.
    side = std::max(side, std::max(w, h) / budget);
    if (!(side > 0)) side = 1;
    nx_ = std::max(1, int(std::min(w / side, budget)) + 1);
    ny_ = std::max(1, int(std::min(h / side, budget)) + 1);
    side_ = side;
    scale_ = 1 / side;
    // Against the rounding of the cell index and of the heights along a
    // segment: a millionth of a cell, and far more than the rounding of the
    // coordinates themselves.
    margin_ = 1e-6 * side + 1e-12 * std::max({std::fabs(box.xMin), std::fabs(box.xMax), std::fabs(box.yMin),
                                               std::fabs(box.yMax)});
  }
  std::size_t Size() const { return std::size_t(nx_) * std::size_t(ny_); }
  int Column(double x) const { return Index(x - box_.xMin, nx_); }
  int Row(double y) const { return Index(y - box_.yMin, ny_); }

  /// Calls visit(cell) for every cell the segment (px, py)-(qx, qy) passes through, and
  /// possibly a few next to them: the segment is followed column by column,
  /// each column's rows taken from the segment's heights at the column's
  /// sides, widened by a small margin against rounding.
  template <class Visit>
  void ForCellsAlong(double px, double py, double qx, double qy, Visit visit) const {
    const double xLow = std::min(px, qx), xHigh = std::max(px, qx);
    const double yLow = std::min(py, qy), yHigh = std::max(py, qy);
    const double margin = margin_;
    const int c0 = Column(xLow - margin), c1 = Column(xHigh + margin);
    for (int c = c0; c <= c1; ++c) {
      double y0 = yLow, y1 = yHigh;
      if (c0 != c1 && qx != px) {
        const double x0 = std::max(xLow, box_.xMin + c * side_ - margin);
        const double x1 = std::min(xHigh, box_.xMin + (c + 1) * side_ + margin);
        const double slope = (qy - py) / (qx - px);
        const double ya = py + (x0 - px) * slope, yb = py + (x1 - px) * slope;
        y0 = std::max(yLow, std::min(ya, yb) - margin);
        y1 = std::min(yHigh, std::max(ya, yb) + margin);
      }
      const int r0 = Row(y0 - margin), r1 = Row(y1 + margin);
      for (int r = r0; r <= r1; ++r) visit(std::size_t(r) * std::size_t(nx_) + std::size_t(c));
    }
  }

 private:
  int Index(double offset, int n) const {
    const double i = offset * scale_;
    if (!(i > 0)) return 0;
    return i >= n ? n - 1 : int(i);
  }
  PlaneBox box_;
  int nx_ = 1, ny_ = 1;
  double side_ = 1, scale_ = 1, margin_ = 0;
};

}  // namespace loomik
