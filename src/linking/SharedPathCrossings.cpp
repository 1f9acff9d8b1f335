#include "linking/SharedPathCrossings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "linking/SegmentIntersection.h"

namespace loomik {
namespace {

using SegmentCrossings::kDegenerateCrossing;
using SegmentCrossings::SegmentCrossing;

bool Finite(const Vector3& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

/// Whether two points have the same coordinates, bit for bit (as numbers).
bool SamePoint(const Vector3& a, const Vector3& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

double LargestCoordinate(const Vector3& p) { return std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])}); }

}  // namespace

SharedPathLinking::Box SharedPathLinking::SegmentBox(const Vector3& a, const Vector3& b) {
  return {std::min(a[0], b[0]), std::max(a[0], b[0]), std::min(a[1], b[1]), std::max(a[1], b[1])};
}

std::vector<SharedPathLinking::FramePath> SharedPathLinking::InFrame(const ProjectionFrame& frame,
                                                                     const std::vector<Polygon>& paths) {
  std::vector<FramePath> out(paths.size());
  for (std::size_t p = 0; p < paths.size(); ++p) {
    FramePath& path = out[p];
    path.points.reserve(paths[p].points.size());
    for (const Vector3& q : paths[p].points) {
      path.finite = path.finite && Finite(q);
      path.points.push_back(InFrameCoordinates(frame, q));
    }
    const std::vector<Vector3>& pts = path.points;
    if (!path.finite || pts.empty()) continue;
    path.box = SegmentBox(pts[0], pts[0]);
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
      const Box s = SegmentBox(pts[k], pts[k + 1]);
      if (k % kChunk == 0)
        path.chunks.push_back(s);
      else
        path.chunks.back() = {std::min(path.chunks.back().xMin, s.xMin), std::max(path.chunks.back().xMax, s.xMax),
                              std::min(path.chunks.back().yMin, s.yMin), std::max(path.chunks.back().yMax, s.yMax)};
      path.box = {std::min(path.box.xMin, s.xMin), std::max(path.box.xMax, s.xMax), std::min(path.box.yMin, s.yMin),
                  std::max(path.box.yMax, s.yMax)};
    }
  }
  return out;
}

SharedPathLinking::SharedPathLinking(const ProjectionFrame& frame, const std::vector<Polygon>& firstPaths,
                                     const std::vector<Polygon>& secondPaths)
    : frame_(frame), first_(InFrame(frame, firstPaths)), second_(InFrame(frame, secondPaths)) {
  double scale = 0;
  for (const std::vector<FramePath>* set : {&first_, &second_})
    for (const FramePath& path : *set)
      if (path.finite)
        for (const Vector3& p : path.points) scale = std::max(scale, LargestCoordinate(p));
  // The plain count takes a pair's own largest coordinate; with twice the
  // paths' one here, every crossing it would find touching is found
  // touching here too (for pairs whose own points stay within the bound).
  scaleBound_ = 2 * scale;
  touching_ = SegmentCrossings::TouchingGap(scaleBound_);
  keptTouching_ = 2 * touching_;
}

bool SharedPathLinking::Split(const Polygon& polygon, const std::vector<PointSource>& sources,
                              const std::vector<FramePath>& paths, Pieces& out) const {
  out.runs.clear();
  out.loose.clear();
  out.scale = 0;
  const std::vector<Vector3>& pts = polygon.points;
  if (sources.size() != pts.size()) return false;
  for (const PointSource& s : sources) {
    if (s.path < 0) continue;
    if (s.path >= int(paths.size()) || s.index < 0 || s.index >= int(paths[s.path].points.size()) ||
        !paths[s.path].finite)
      return false;
  }
  bool finite = true;
  auto framePoint = [&](std::size_t t) {
    const PointSource& s = sources[t];
    if (s.path >= 0) return paths[s.path].points[s.index];
    finite = finite && Finite(pts[t]);
    const Vector3 p = InFrameCoordinates(frame_, pts[t]);
    out.scale = std::max(out.scale, LargestCoordinate(p));
    return p;
  };
  for (std::size_t t = 0; t + 1 < pts.size(); ++t) {
    PointSource s0 = sources[t], s1 = sources[t + 1];
    // Where consecutive paths meet at a common point, the segment joining
    // them is a segment of one of them.
    if (s0.path >= 0 && s1.path >= 0 && s0.path != s1.path) {
      const std::vector<Vector3>& p0 = paths[s0.path].points;
      const std::vector<Vector3>& p1 = paths[s1.path].points;
      const Vector3 &end0 = p0[s0.index], &end1 = p1[s1.index];
      for (const int step : {-1, 1}) {
        const int k0 = s0.index + step, k1 = s1.index + step;
        if (k0 >= 0 && k0 < int(p0.size()) && SamePoint(p0[k0], end1)) {
          s1 = {s0.path, k0};
          break;
        }
        if (k1 >= 0 && k1 < int(p1.size()) && SamePoint(p1[k1], end0)) {
          s0 = {s1.path, k1};
          break;
        }
      }
    }
    if (s0.path >= 0 && s0.path == s1.path && std::abs(s0.index - s1.index) == 1) {
      const int k = std::min(s0.index, s1.index);
      const bool reversed = s1.index < s0.index;
      if (!out.runs.empty()) {
        Run& last = out.runs.back();
        if (last.path == s0.path && last.reversed == reversed) {
          if (!reversed && k == last.hi + 1) {
            last.hi = k;
            continue;
          }
          if (reversed && k == last.lo - 1) {
            last.lo = k;
            continue;
          }
        }
      }
      out.runs.push_back({s0.path, k, k, reversed});
    } else {
      const Vector3 a = framePoint(t), b = framePoint(t + 1);
      out.loose.push_back({a, b, SegmentBox(a, b)});
    }
  }
  return finite;
}

const std::vector<SharedPathLinking::Crossing>& SharedPathLinking::Crossings(int a, int b) {
  const std::uint64_t key = (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
  const auto [it, inserted] = crossings_.try_emplace(key);
  if (!inserted) return it->second;
  std::vector<Crossing>& out = it->second;
  const FramePath &pa = first_[a], &pb = second_[b];
  for (std::size_t ca = 0; ca < pa.chunks.size(); ++ca)
    for (std::size_t cb = 0; cb < pb.chunks.size(); ++cb) {
      if (pa.chunks[ca].Disjoint(pb.chunks[cb])) continue;
      const int iEnd = std::min<int>(int(pa.points.size()) - 1, int(ca + 1) * kChunk);
      const int jEnd = std::min<int>(int(pb.points.size()) - 1, int(cb + 1) * kChunk);
      for (int i = int(ca) * kChunk; i < iEnd; ++i) {
        const Box boxA = SegmentBox(pa.points[i], pa.points[i + 1]);
        if (boxA.Disjoint(pb.chunks[cb])) continue;
        for (int j = int(cb) * kChunk; j < jEnd; ++j) {
          if (boxA.Disjoint(SegmentBox(pb.points[j], pb.points[j + 1]))) continue;
          const int value =
              SegmentCrossing(pa.points[i], pa.points[i + 1], pb.points[j], pb.points[j + 1], keptTouching_);
          if (value != 0) out.push_back({i, j, value});
        }
      }
    }
  return out;
}

std::optional<int> SharedPathLinking::LooseAgainstRun(const Loose& loose, const Run& run,
                                                      const std::vector<FramePath>& paths, bool looseFirst) const {
  const FramePath& path = paths[run.path];
  if (loose.box.Disjoint(path.box)) return 0;
  int sum = 0;
  for (int c = run.lo / kChunk; c <= run.hi / kChunk; ++c) {
    if (loose.box.Disjoint(path.chunks[c])) continue;
    const int kEnd = std::min(run.hi, (c + 1) * kChunk - 1);
    for (int k = std::max(run.lo, c * kChunk); k <= kEnd; ++k) {
      const Vector3 *u = &path.points[k], *v = &path.points[k + 1];
      if (loose.box.Disjoint(SegmentBox(*u, *v))) continue;
      if (run.reversed) std::swap(u, v);
      const int value = looseFirst ? SegmentCrossing(loose.a, loose.b, *u, *v, touching_)
                                   : SegmentCrossing(*u, *v, loose.a, loose.b, touching_);
      if (value == kDegenerateCrossing) return std::nullopt;
      sum += value;
    }
  }
  return sum;
}

std::optional<int> SharedPathLinking::LinkNumber(const Polygon& first, const std::vector<PointSource>& firstSources,
                                                 const Polygon& second,
                                                 const std::vector<PointSource>& secondSources) {
  if (first.points.size() < 2 || second.points.size() < 2) return std::nullopt;
  if (!Split(first, firstSources, first_, firstPieces_) || !Split(second, secondSources, second_, secondPieces_))
    return std::nullopt;
  const Pieces &a = firstPieces_, &b = secondPieces_;
  if (a.scale > scaleBound_ || b.scale > scaleBound_) return std::nullopt;

  long sum = 0;
  for (const Run& ra : a.runs) {
    const Box& boxA = first_[ra.path].box;
    for (const Run& rb : b.runs) {
      if (boxA.Disjoint(second_[rb.path].box)) continue;
      const int sign = ra.reversed == rb.reversed ? 1 : -1;
      for (const Crossing& c : Crossings(ra.path, rb.path)) {
        if (c.first < ra.lo || c.first > ra.hi || c.second < rb.lo || c.second > rb.hi) continue;
        if (c.value == kDegenerateCrossing) return std::nullopt;
        sum += sign * c.value;
      }
    }
  }
  for (const Loose& la : a.loose) {
    for (const Run& rb : b.runs) {
      const std::optional<int> value = LooseAgainstRun(la, rb, second_, true);
      if (!value) return std::nullopt;
      sum += *value;
    }
    for (const Loose& lb : b.loose) {
      if (la.box.Disjoint(lb.box)) continue;
      const int value = SegmentCrossing(la.a, la.b, lb.a, lb.b, touching_);
      if (value == kDegenerateCrossing) return std::nullopt;
      sum += value;
    }
  }
  for (const Loose& lb : b.loose)
    for (const Run& ra : a.runs) {
      const std::optional<int> value = LooseAgainstRun(lb, ra, first_, false);
      if (!value) return std::nullopt;
      sum += *value;
    }
  if (sum % 2 != 0) return std::nullopt;
  return int(sum / 2);
}

}  // namespace loomik
