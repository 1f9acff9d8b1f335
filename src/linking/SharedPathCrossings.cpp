/*
 * Computes linking numbers of pairs of closed polygons that mostly run along two fixed sets of
 * paths, by summing signed segment crossings in one projection. The constructor projects both path
 * sets and files their segments in grids; crossings between two paths, or between a loose segment
 * and the paths, are found on first use and kept for later pairs. Split turns a polygon into runs
 * of path segments and loose segments, which CountPieces sums directly. The loop methods instead
 * start from whole paths and correct for the segments where a polygon differs from them. Both
 * routes share member scratch arrays that must be back at their neutral values after each call,
 * and they return nothing when the projection does not decide.
 */
#include "linking/SharedPathCrossings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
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

// Only x and y enter the box: it serves to rule out crossings of projections, and the height plays
// no part in whether two projections meet.
SharedPathLinking::Box SharedPathLinking::SegmentBox(const Vector3& a, const Vector3& b) {
  return {std::min(a[0], b[0]), std::max(a[0], b[0]), std::min(a[1], b[1]), std::max(a[1], b[1])};
}

// Each path keeps its place in the list even when it is unusable, because sources, runs and loops
// refer to paths by index. A path with a coordinate that is not finite gets no box, and later
// steps must check its finite flag before using its points.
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
    // Starting from the first point gives a path of a single point a valid box, although it has no
    // segments to include.
    path.box = SegmentBox(pts[0], pts[0]);
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) path.box.Include(SegmentBox(pts[k], pts[k + 1]));
  }
  return out;
}

// The order matters: the scale fixes the touching gaps, and these are used by every crossing that
// is found and kept later. Paths that are not finite are left out of the scale, since one infinite
// coordinate would make the bound useless.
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
  // With a largest path coordinate of 50 the bound is 100, so a polygon's own points may reach out
  // to 100 before CountPieces declines the pair.
  touching_ = SegmentCrossings::TouchingGap(scaleBound_);
  // Kept crossings use a gap twice as wide as the one for two loose segments. The same kept value
  // must serve all later sums, so each place that adds or cancels a path segment's crossing has to
  // use this gap too.
  keptTouching_ = 2 * touching_;
  firstGrid_ = GridOf(first_);
  secondGrid_ = GridOf(second_);
  // The run heads and crossed slots rest at -1 and the signs at 0. Methods that change them put
  // them back entry by entry, so a call costs time for the paths it touches and not for all paths.
  firstRunHead_.assign(first_.size(), -1);
  secondRunHead_.assign(second_.size(), -1);
  crossedPaths_.resize(first_.size());
  crossedPathsFound_.assign(first_.size(), false);
  firstSign_.assign(first_.size(), 0);
  secondSign_.assign(second_.size(), 0);
  rowSum_.assign(second_.size(), 0);
  rowDegenerate_.assign(second_.size(), 0);
  crossedSlot_.assign(second_.size(), -1);
  // LoopOfRuns uses this array for polygons of either side, hence the larger of the two sizes.
  runSign_.assign(std::max(first_.size(), second_.size()), 0);
}

// Numbers the segments of all usable paths in one sequence and files each under every cell it is
// reported to pass through. The entries of cell c lie in cellSegments from start[c] up to, but not
// including, start[c + 1].
SharedPathLinking::SegmentGrid SharedPathLinking::GridOf(const std::vector<FramePath>& paths) {
  SegmentGrid out;
  std::vector<double> extents;
  bool any = false;
  for (std::size_t p = 0; p < paths.size(); ++p) {
    // Pushed before the finite test so that out.first stays aligned with the path indexes. Paths
    // of 3, 1 and 4 points give 0, 2, 2 and, after the loop, the total 5; segment 3 then belongs
    // to path 2 and is its segment 3 - 2 = 1.
    out.first.push_back(int(out.pathOf.size()));
    const FramePath& path = paths[p];
    if (!path.finite) continue;
    for (std::size_t k = 0; k + 1 < path.points.size(); ++k) {
      out.pathOf.push_back(int(p));
      const Box s = SegmentBox(path.points[k], path.points[k + 1]);
      extents.push_back(std::max(s.xMax - s.xMin, s.yMax - s.yMin));
      if (any)
        out.box.Include(s);
      else
        out.box = s;
      any = true;
    }
  }
  out.first.push_back(int(out.pathOf.size()));
  if (!any) return out;
  // The median extent is handed to the grid, so a few very long segments do not set the measure
  // for all. nth_element reorders extents, which is fine because the list is not used by segment
  // number.
  std::nth_element(extents.begin(), extents.begin() + extents.size() / 2, extents.end());
  out.grid = SquareGrid(out.box, extents[extents.size() / 2], out.pathOf.size());
  out.start.assign(out.grid.Size() + 1, 0);
  // Both passes below go through this one function: the second must visit the same cells as the
  // first, or the entries would not fit the space counted for them.
  auto forCells = [&](int segment, auto visit) {
    const std::vector<Vector3>& pts = paths[out.pathOf[segment]].points;
    const int k = segment - out.first[out.pathOf[segment]];
    out.grid.ForCellsAlong(pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1], visit);
  };
  // Counts go one place to the right, so that the running sum turns them into starts: cells with
  // 2, 0 and 3 entries give 0, 2, 2, 5.
  for (int segment = 0; segment < int(out.pathOf.size()); ++segment)
    forCells(segment, [&](std::size_t cell) { ++out.start[cell + 1]; });
  for (std::size_t c = 1; c < out.start.size(); ++c) out.start[c] += out.start[c - 1];
  out.cellSegments.resize(out.start.back());
  // A separate copy moves forward while the cells are filled; advancing start itself would lose
  // the cell boundaries.
  std::vector<std::size_t> fill(out.start.begin(), out.start.end() - 1);
  for (int segment = 0; segment < int(out.pathOf.size()); ++segment)
    forCells(segment, [&](std::size_t cell) {
      out.cellSegments[fill[cell]++] = {segment, out.pathOf[segment], segment - out.first[out.pathOf[segment]]};
    });
  // Holds the number of the last query that tested each segment. A long segment is filed in
  // several cells, and this stamp keeps a query from counting its crossing more than once.
  out.lastQuery.assign(out.pathOf.size(), -1);
  return out;
}

// Chains the runs on each path into a list that starts at runHead. Going backwards leaves each
// chain in ascending order: runs on paths 4, 7, 4 give head 0 for path 4, followed by run 2, and
// head 1 for path 7. The heads must be -1 on entry, or a chain would lead into runs of an earlier
// polygon.
void SharedPathLinking::IndexRuns(Pieces& pieces, std::vector<int>& runHead) {
  pieces.nextRunOnPath.assign(pieces.runs.size(), -1);
  for (int r = int(pieces.runs.size()) - 1; r >= 0; --r) {
    int& head = runHead[pieces.runs[r].path];
    pieces.nextRunOnPath[r] = head;
    head = r;
  }
}

// Resets just the heads that IndexRuns set, so it must be given the same runs, before they are
// replaced by another Split.
void SharedPathLinking::ClearRuns(const Pieces& pieces, std::vector<int>& runHead) {
  for (const Run& run : pieces.runs) runHead[run.path] = -1;
}

// Joins a run to the previous one when it continues on the same path in the same direction. The
// bounds lo and hi are segment indexes, both included: forward 3..5 followed by 6..6 becomes 3..6,
// and reversed 3..5 followed by 2..2 becomes 2..5. Longer runs let more kept sums be used whole.
void SharedPathLinking::AddRun(const Run& run, Pieces& out) {
  if (!out.runs.empty()) {
    Run& last = out.runs.back();
    if (last.path == run.path && last.reversed == run.reversed) {
      if (!run.reversed && run.lo == last.hi + 1) {
        last.hi = run.hi;
        return;
      }
      if (run.reversed && run.hi == last.lo - 1) {
        last.lo = run.lo;
        return;
      }
    }
  }
  out.runs.push_back(run);
}

// Files the segment from p0 to p1 as part of a run when its two ends are neighbours on one path,
// and as loose otherwise. A source with a negative path marks a point of the polygon's own.
void SharedPathLinking::AddSegment(PointSource s0, PointSource s1, const Vector3& p0, const Vector3& p1,
                                   const std::vector<FramePath>& paths, Pieces& out) {
  // Where consecutive paths meet at a common point, the segment joining
  // them is a segment of one of them.
  if (s0.path >= 0 && s1.path >= 0 && s0.path != s1.path) {
    const std::vector<Vector3>& q0 = paths[s0.path].points;
    const std::vector<Vector3>& q1 = paths[s1.path].points;
    const Vector3 &end0 = q0[s0.index], &end1 = q1[s1.index];
    // Looks for a neighbour of one end, on that end's path, at the position of the other end. If
    // point 9 of path 3 and point 0 of path 5 coincide, a step from point 8 of path 3 to point 0
    // of path 5 is recognised as segment 8 of path 3.
    for (const int step : {-1, 1}) {
      const int k0 = s0.index + step, k1 = s1.index + step;
      if (k0 >= 0 && k0 < int(q0.size()) && SamePoint(q0[k0], end1)) {
        s1 = {s0.path, k0};
        break;
      }
      if (k1 >= 0 && k1 < int(q1.size()) && SamePoint(q1[k1], end0)) {
        s0 = {s1.path, k1};
        break;
      }
    }
  }
  if (s0.path >= 0 && s0.path == s1.path && std::abs(s0.index - s1.index) == 1) {
    // Segment k joins points k and k + 1, so the smaller index names it whichever way the polygon
    // runs.
    const int k = std::min(s0.index, s1.index);
    AddRun({s0.path, k, k, s1.index < s0.index}, out);
  } else {
    out.loose.push_back({p0, p1, SegmentBox(p0, p1)});
  }
}

// Joins consecutive points only, so a closed polygon has to repeat its first point at the end.
// Returns false when the sources do not match the points, refer to an unusable path or an index
// out of range, or when a point of the polygon's own is not finite.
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
  // Tracked apart from the scale, because a NaN can pass through std::max without raising the
  // result and would then escape the bound check.
  bool finite = true;
  auto framePoint = [&](std::size_t t) {
    const PointSource& s = sources[t];
    // Takes the coordinates already projected for the path, so that a shared point is identical to
    // the one behind the kept crossings. Such points do not raise out.scale, as the bound already
    // covers them.
    if (s.path >= 0) return paths[s.path].points[s.index];
    finite = finite && Finite(pts[t]);
    const Vector3 p = InFrameCoordinates(frame_, pts[t]);
    out.scale = std::max(out.scale, LargestCoordinate(p));
    return p;
  };
  for (std::size_t t = 0; t + 1 < pts.size(); ++t)
    AddSegment(sources[t], sources[t + 1], framePoint(t), framePoint(t + 1), paths, out);
  return finite;
}

// A piece is either a single point of the polygon's own or the points from..to of a path, both
// included and in either direction. Unlike the other form, this one joins the last piece back to
// the first. The polygon must not be empty, since its first piece is read without a test.
bool SharedPathLinking::Split(const PiecedPolygon& polygon, const std::vector<FramePath>& paths, Pieces& out) const {
  out.runs.clear();
  out.loose.clear();
  out.scale = 0;
  auto inRange = [&](int path, int index) { return index >= 0 && index < int(paths[path].points.size()); };
  // All pieces are checked before any is used, because the steps below index paths and points
  // without further tests.
  for (const PolygonPiece& piece : polygon) {
    if (piece.path < 0) {
      if (!Finite(piece.point)) return false;
      continue;
    }
    if (piece.path >= int(paths.size()) || !paths[piece.path].finite || !inRange(piece.path, piece.from) ||
        !inRange(piece.path, piece.to))
      return false;
  }
  // The first and last point of every piece, with source and frame
  // coordinates.
  auto end = [&](const PolygonPiece& piece, bool last) {
    if (piece.path >= 0) {
      const int k = last ? piece.to : piece.from;
      return std::make_pair(PointSource{piece.path, k}, paths[piece.path].points[k]);
    }
    const Vector3 p = InFrameCoordinates(frame_, piece.point);
    out.scale = std::max(out.scale, LargestCoordinate(p));
    return std::make_pair(PointSource{}, p);
  };
  const std::size_t n = polygon.size();
  // At the start of each round next holds the first end of the current piece, carried over from
  // the round before, and the last round wraps around to firstEnd.
  std::pair<PointSource, Vector3> firstEnd = end(polygon[0], false), next = firstEnd;
  for (std::size_t i = 0; i < n; ++i) {
    const PolygonPiece& piece = polygon[i];
    // Points 7 down to 4 cover segments 4..6, reversed. A piece with equal ends is a single point
    // and adds no run, only the joining segments on either side.
    if (piece.path >= 0 && piece.from != piece.to) {
      const bool reversed = piece.to < piece.from;
      AddRun({piece.path, std::min(piece.from, piece.to), std::max(piece.from, piece.to) - 1, reversed}, out);
    }
    const std::pair<PointSource, Vector3> last = piece.path >= 0 ? end(piece, true) : next;
    next = i + 1 < n ? end(polygon[i + 1], false) : firstEnd;
    AddSegment(last.first, next.first, last.second, next.second, paths, out);
  }
  return true;
}

// Totals the crossings of two whole paths and the range of segment indexes they occupy on each.
// When both runs cover these ranges, RunSum can take the total without looking at single
// crossings. Degenerate crossings are counted apart, since their value 2 is a marker and not a
// contribution.
void SharedPathLinking::Summarize(PathPairCrossings& pair) {
  const std::vector<Crossing>& crossings = pair.crossings;
  for (const Crossing& c : crossings) {
    if (c.value == kDegenerateCrossing)
      ++pair.degenerateCount;
    else
      pair.sum += c.value;
  }
  if (!crossings.empty()) {
    pair.firstLow = pair.secondLow = std::numeric_limits<int>::max();
    pair.firstHigh = pair.secondHigh = std::numeric_limits<int>::min();
  }
  for (const Crossing& c : crossings) {
    pair.firstLow = std::min(pair.firstLow, c.first);
    pair.firstHigh = std::max(pair.firstHigh, c.first);
    pair.secondLow = std::min(pair.secondLow, c.second);
    pair.secondHigh = std::max(pair.secondHigh, c.second);
  }
}

// Finds all second paths that path a of the first set crosses, once, and keeps the answer in order
// of path index. The kept pointers refer to elements of crossings_, so these must stay in place as
// more are added.
const std::vector<std::pair<int, const SharedPathLinking::PathPairCrossings*>>& SharedPathLinking::CrossedPaths(
    int a) {
  std::vector<std::pair<int, const PathPairCrossings*>>& out = crossedPaths_[a];
  // A separate flag is needed because an empty list is a valid answer too; without it, paths that
  // cross nothing would be searched again each time.
  if (crossedPathsFound_[a]) return out;
  crossedPathsFound_[a] = true;
  const FramePath& pa = first_[a];
  SegmentGrid& grid = secondGrid_;
  if (!pa.finite || grid.pathOf.empty() || pa.points.size() < 2 || pa.box.Disjoint(grid.box)) return out;
  // Each segment of the path meets the second paths' segments filed in the
  // cells it passes through; their crossings are gathered by path.
  std::vector<int>& slot = crossedSlot_;
  std::vector<std::pair<int, PathPairCrossings>> found;
  for (int i = 0; i + 1 < int(pa.points.size()); ++i) {
    const Vector3 &p = pa.points[i], &q = pa.points[i + 1];
    const Box box = SegmentBox(p, q);
    const int query = ++grid.query;
    grid.grid.ForCellsAlong(p[0], p[1], q[0], q[1], [&](std::size_t cell) {
      for (std::size_t e = grid.start[cell]; e < grid.start[cell + 1]; ++e) {
        const FiledSegment& filed = grid.cellSegments[e];
        if (grid.lastQuery[filed.number] == query) continue;
        grid.lastQuery[filed.number] = query;
        const Vector3 &u = second_[filed.path].points[filed.index], &v = second_[filed.path].points[filed.index + 1];
        if (box.Disjoint(SegmentBox(u, v))) continue;
        const int value = SegmentCrossing(p, q, u, v, keptTouching_);
        if (value == 0) continue;
        // Gives each second path its place in found at its first crossing. The loop after the sort
        // sets the slots back to -1, as the next search relies on.
        if (slot[filed.path] < 0) {
          slot[filed.path] = int(found.size());
          found.emplace_back(filed.path, PathPairCrossings{});
        }
        found[slot[filed.path]].second.crossings.push_back({i, filed.index, value});
      }
    });
  }
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [b, pair] : found) {
    slot[b] = -1;
    Summarize(pair);
    crossings_.push_back(std::move(pair));
    out.emplace_back(b, &crossings_.back());
  }
  return out;
}

// Hashes the bits of the coordinates. Zeros of opposite sign compare equal but have different
// bits, so keys that differ only in that will normally be filed separately; this costs a repeated
// search but does not change a result.
std::uint64_t SharedPathLinking::LooseTable::Hash(const LooseKey& key) {
  std::uint64_t h = 0;
  for (const double c : key.coordinates) {
    std::uint64_t bits;
    std::memcpy(&bits, &c, sizeof bits);
    h = (h ^ bits) * 1099511628211ull + (h >> 29);
  }
  // Spread into the high bits, which pick the slot.
  return (h ^ (h >> 32)) * 0x9E3779B97F4A7C15ull;
}

// The number of slots stays a power of two, as the mask requires. The first call makes 1024 slots,
// which serve 512 entries; the lookup after that doubles them. Slots hold indexes into entries_,
// so only the slots are rebuilt.
void SharedPathLinking::LooseTable::Grow() {
  bits_ = bits_ == 0 ? 10 : bits_ + 1;
  slots_.assign(std::size_t(1) << bits_, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (int e = 0; e < int(entries_.size()); ++e) {
    const std::uint64_t hash = Hash(entries_[e].first);
    std::size_t i = Home(hash);
    while (slots_[i].entry >= 0) i = (i + 1) & mask;
    slots_[i] = {hash, e};
  }
}

// Returns the list for the key and whether it was just created. A new list is empty and must be
// filled by the caller, because later lookups take it as finished. Probing ends at a free slot,
// which exists since at least half of them are free.
std::pair<SharedPathLinking::LooseCrossingList*, bool> SharedPathLinking::LooseTable::Find(const LooseKey& key) {
  // At most half the slots taken, so that the probes stay short.
  if (2 * (entries_.size() + 1) > slots_.size()) Grow();
  const std::uint64_t hash = Hash(key);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(hash);
  for (; slots_[i].entry >= 0; i = (i + 1) & mask)
    if (slots_[i].hash == hash && entries_[slots_[i].entry].first == key)
      return {&entries_[slots_[i].entry].second, false};
  slots_[i] = {hash, int(entries_.size())};
  entries_.emplace_back(key, LooseCrossingList{});
  return {&entries_.back().second, true};
}

// Finds the crossings of a loose segment with all paths of the other side, once for each segment
// and side. The key is the pair of end points in order, so the same segment taken backwards has an
// entry of its own. An empty list is kept as an answer as well.
const SharedPathLinking::LooseCrossingList& SharedPathLinking::LooseCrossings(const Loose& loose, bool looseFirst) {
  LooseKey key;
  for (int i = 0; i < 3; ++i) {
    key.coordinates[i] = loose.a[i];
    key.coordinates[3 + i] = loose.b[i];
  }
  auto& cache = looseFirst ? firstLooseCrossings_ : secondLooseCrossings_;
  const auto [found, inserted] = cache.Find(key);
  LooseCrossingList& list = *found;
  if (!inserted) return list;
  std::vector<LooseCrossing>& out = list.crossings;
  SegmentGrid& grid = looseFirst ? secondGrid_ : firstGrid_;
  const std::vector<FramePath>& paths = looseFirst ? second_ : first_;
  if (grid.pathOf.empty() || loose.box.Disjoint(grid.box)) return list;
  const int query = ++grid.query;
  grid.grid.ForCellsAlong(loose.a[0], loose.a[1], loose.b[0], loose.b[1], [&](std::size_t cell) {
    for (std::size_t e = grid.start[cell]; e < grid.start[cell + 1]; ++e) {
      const FiledSegment& filed = grid.cellSegments[e];
      if (grid.lastQuery[filed.number] == query) continue;
      grid.lastQuery[filed.number] = query;
      const Vector3 &u = paths[filed.path].points[filed.index], &v = paths[filed.path].points[filed.index + 1];
      if (loose.box.Disjoint(SegmentBox(u, v))) continue;
      const int value = looseFirst ? SegmentCrossing(loose.a, loose.b, u, v, keptTouching_)
                                   : SegmentCrossing(u, v, loose.a, loose.b, keptTouching_);
      if (value != 0) out.push_back({filed.path, filed.index, value});
    }
  });
  // Sorting by path and then by index puts each path's crossings side by side, so that a group is
  // a range of the list and its lowest and highest index are its first and last.
  std::sort(out.begin(), out.end(), [](const LooseCrossing& x, const LooseCrossing& y) {
    return x.path != y.path ? x.path < y.path : x.index < y.index;
  });
  // Sorted crossings at (path 2, index 5), (2, 9) and (6, 1) give two groups: path 2 with entries
  // 0 up to 2, low 5 and high 9, and path 6 with entries 2 up to 3, low and high 1.
  for (int c = 0; c < int(out.size()); ++c) {
    if (list.byPath.empty() || list.byPath.back().path != out[c].path)
      list.byPath.push_back({out[c].path, c, c, out[c].index, out[c].index});
    LoosePathCrossings& group = list.byPath.back();
    group.end = c + 1;
    group.high = out[c].index;
    if (out[c].value == kDegenerateCrossing)
      ++group.degenerateCount;
    else
      group.sum += out[c].value;
  }
  return list;
}

// Sums the crossings that fall on segments the polygon really uses. The kept list covers whole
// paths, so a degenerate crossing outside all runs is ignored, while one inside a run gives
// nothing. The heads must have been set by IndexRuns for these pieces.
std::optional<int> SharedPathLinking::LooseAgainstRuns(const Loose& loose, const Pieces& pieces,
                                                       const std::vector<int>& runHead, bool looseFirst) {
  int sum = 0;
  const LooseCrossingList& list = LooseCrossings(loose, looseFirst);
  // The crossings with one path that a run of it takes.
  auto add = [&](const LoosePathCrossings& group, const Run& run) {
    if (group.high < run.lo || group.low > run.hi) return true;
    // Kept crossings are for paths in their stored direction; a run against it negates each of
    // them.
    const int sign = run.reversed ? -1 : 1;
    if (run.lo <= group.low && group.high <= run.hi) {
      sum += sign * group.sum;
      return group.degenerateCount == 0;
    }
    // The run covers part of the group, so its crossings are checked singly: with crossings at 5
    // and 9, a run 0..7 takes the first and leaves the second.
    for (int k = group.begin; k < group.end; ++k) {
      const LooseCrossing& c = list.crossings[k];
      if (c.index < run.lo || c.index > run.hi) continue;
      if (c.value == kDegenerateCrossing) return false;
      sum += sign * c.value;
    }
    return true;
  };
  for (const LoosePathCrossings& group : list.byPath)
    for (int r = runHead[group.path]; r >= 0; r = pieces.nextRunOnPath[r])
      if (!add(group, pieces.runs[r])) return std::nullopt;
  return sum;
}

// Adds the pairs that RunSum leaves: loose segments of each polygon with the runs of the other,
// and loose segments with each other. Together they take each pair of segments once.
std::optional<long> SharedPathLinking::LooseSum() {
  const Pieces &a = firstPieces_, &b = secondPieces_;
  long sum = 0;
  for (const Loose& la : a.loose) {
    const std::optional<int> value = LooseAgainstRuns(la, b, secondRunHead_, true);
    if (!value) return std::nullopt;
    sum += *value;
    for (const Loose& lb : b.loose) {
      if (la.box.Disjoint(lb.box)) continue;
      // Computed anew for each pair of polygons and not kept, so the narrower gap applies here.
      const int crossing = SegmentCrossing(la.a, la.b, lb.a, lb.b, touching_);
      if (crossing == kDegenerateCrossing) return std::nullopt;
      sum += crossing;
    }
  }
  for (const Loose& lb : b.loose) {
    const std::optional<int> value = LooseAgainstRuns(lb, a, firstRunHead_, false);
    if (!value) return std::nullopt;
    sum += *value;
  }
  return sum;
}

// An empty result means that this projection or these sources do not settle the question; it does
// not stand for a linking number of zero.
std::optional<int> SharedPathLinking::LinkNumber(const Polygon& first, const std::vector<PointSource>& firstSources,
                                                 const Polygon& second,
                                                 const std::vector<PointSource>& secondSources) {
  if (first.points.size() < 2 || second.points.size() < 2) return std::nullopt;
  if (!Split(first, firstSources, first_, firstPieces_) || !Split(second, secondSources, second_, secondPieces_))
    return std::nullopt;
  return CountPieces();
}

std::optional<int> SharedPathLinking::LinkNumber(const PiecedPolygon& first, const PiecedPolygon& second) {
  if (first.empty() || second.empty()) return std::nullopt;
  if (!Split(first, first_, firstPieces_) || !Split(second, second_, secondPieces_)) return std::nullopt;
  return CountPieces();
}

std::optional<int> SharedPathLinking::CountPieces() {
  const Pieces &a = firstPieces_, &b = secondPieces_;
  // The touching gaps were derived from scaleBound_. For points beyond it a pair's own gap could
  // be wider than the kept one, and a contact might be taken for a proper crossing.
  if (a.scale > scaleBound_ || b.scale > scaleBound_) return std::nullopt;

  // The runs by path: a run of the first polygon meets the runs of the
  // second on the paths its path crosses, and a loose segment the runs on
  // the paths it crosses.
  IndexRuns(firstPieces_, firstRunHead_);
  IndexRuns(secondPieces_, secondRunHead_);
  const std::optional<long> runs = RunSum();
  const std::optional<long> loose = runs ? LooseSum() : std::nullopt;
  // Cleared before any return that depends on the sums, so that a degenerate pair does not leave
  // its runs in the heads.
  ClearRuns(firstPieces_, firstRunHead_);
  ClearRuns(secondPieces_, secondRunHead_);
  if (!loose) return std::nullopt;
  const long sum = *runs + *loose;
  // Each proper crossing adds +1 or -1 to twice the linking number: two crossings of +1 give 2 / 2
  // = 1. Projections of closed polygons cross an even number of times when no contact is
  // degenerate, so an odd sum cannot be a valid count.
  if (sum % 2 != 0) return std::nullopt;
  return int(sum / 2);
}

// Adds the crossings between runs of both polygons, from the kept crossings of their paths. A
// degenerate crossing matters only if it lies within both runs.
std::optional<long> SharedPathLinking::RunSum() {
  const Pieces &a = firstPieces_, &b = secondPieces_;
  long sum = 0;
  for (const Run& ra : a.runs)
    for (const auto& [path, pair] : CrossedPaths(ra.path))
      for (int r = secondRunHead_[path]; r >= 0; r = b.nextRunOnPath[r]) {
        const Run& rb = b.runs[r];
        // Reversing one segment negates a crossing and reversing both restores it, so only a
        // difference in direction changes the sign.
        const int sign = ra.reversed == rb.reversed ? 1 : -1;
        if (ra.lo <= pair->firstLow && pair->firstHigh <= ra.hi && rb.lo <= pair->secondLow &&
            pair->secondHigh <= rb.hi) {
          if (pair->degenerateCount > 0) return std::nullopt;
          sum += sign * pair->sum;
          continue;
        }
        for (const Crossing& c : pair->crossings) {
          if (c.first < ra.lo || c.first > ra.hi || c.second < rb.lo || c.second > rb.hi) continue;
          if (c.value == kDegenerateCrossing) return std::nullopt;
          sum += sign * c.value;
        }
      }
  return sum;
}

// Writes each path's direction into sign, where 0 means that the path is not in the loop. It fails
// for a path listed twice, an index out of range or a direction other than 1 and -1.
bool SharedPathLinking::MarkLoop(const SignedPaths& loop, std::vector<signed char>& sign) {
  for (std::size_t t = 0; t < loop.size(); ++t) {
    const auto [path, direction] = loop[t];
    if (path < 0 || path >= int(sign.size()) || sign[path] != 0 || (direction != 1 && direction != -1)) {
      // Undoes just the entries marked by this call: for paths 3, 5, 3 the failure comes at the
      // third entry, and the first two are cleared.
      ClearLoop(SignedPaths(loop.begin(), loop.begin() + t), sign);
      return false;
    }
    sign[path] = static_cast<signed char>(direction);
  }
  return true;
}

void SharedPathLinking::ClearLoop(const SignedPaths& loop, std::vector<signed char>& sign) {
  for (const auto& entry : loop)
    if (entry.first >= 0 && entry.first < int(sign.size())) sign[entry.first] = 0;
}

// Adds up, for each second path, its signed crossings with the first loop's paths. A later sum
// over a second loop then needs one lookup for each of its paths, however many paths the first
// loop has.
void SharedPathLinking::SetFirstLoopRow(const SignedPaths& loop) {
  // The old marks are found through the old loop, so they must go before firstLoop_ is replaced.
  if (firstLoopValid_) ClearLoop(firstLoop_, firstSign_);
  std::fill(rowSum_.begin(), rowSum_.end(), 0);
  std::fill(rowDegenerate_.begin(), rowDegenerate_.end(), 0);
  firstLoop_ = loop;
  firstLoopValid_ = MarkLoop(loop, firstSign_);
  if (!firstLoopValid_) return;
  for (const auto& [path, direction] : loop)
    for (const auto& [b, pair] : CrossedPaths(path)) {
      rowSum_[b] += direction * pair->sum;
      // Counted without the direction: reversing a path turns the sign of a crossing but leaves a
      // degenerate contact degenerate.
      rowDegenerate_[b] += pair->degenerateCount;
    }
}

// Prepares a first polygon for any number of second ones: the row of its loop, and the segments
// where the polygon departs from that loop.
void SharedPathLinking::SetFirstLoop(const SignedPaths& loop, const PiecedPolygon& first) {
  SetFirstLoopRow(loop);
  firstPolygonSet_ = firstLoopValid_;
  if (!firstLoopValid_) return;
  if (first.empty() || !Split(first, first_, firstPieces_) ||
      !LoopDifferences(firstPieces_, firstLoop_, firstSign_, first_, firstRunHead_, firstDifferences_)) {
    // The marks and the flag go together: SetFirstLoopRow clears old marks only while the flag is
    // set, so dropping the flag alone would leave them behind for the next loop.
    ClearLoop(firstLoop_, firstSign_);
    firstLoopValid_ = false;
    return;
  }
  // Kept apart because other calls reuse firstPieces_.
  firstScale_ = firstPieces_.scale;
}

// Lists the paths a polygon's runs use, each once, in order of first use. It fails when a path is
// used in both directions, since a loop has one sign for each path. The sign array must be all
// zero on entry and is so again on return.
bool SharedPathLinking::LoopOfRuns(const Pieces& pieces, std::vector<signed char>& sign, SignedPaths& loop) {
  loop.clear();
  bool ok = true;
  for (const Run& run : pieces.runs) {
    const signed char direction = run.reversed ? -1 : 1;
    if (sign[run.path] == 0) {
      sign[run.path] = direction;
      loop.emplace_back(run.path, direction);
    } else if (sign[run.path] != direction) {
      ok = false;
    }
  }
  ClearLoop(loop, sign);
  return ok;
}

// Expresses a polygon as its loop plus corrections: path segments it leaves out, with the loop's
// direction negated, and loose segments it adds, with weight 1. It fails if a run lies off the
// loop, goes against its direction, or covers a segment that another run covers.
bool SharedPathLinking::LoopDifferences(Pieces& pieces, const SignedPaths& loop, const std::vector<signed char>& sign,
                                        const std::vector<FramePath>& paths, std::vector<int>& runHead,
                                        std::vector<LoopDifference>& out) {
  out.clear();
  for (const Run& run : pieces.runs)
    if (sign[run.path] != (run.reversed ? -1 : 1)) return false;
  IndexRuns(pieces, runHead);
  bool ok = true;
  std::vector<std::pair<int, int>> covered;
  for (const auto& [path, direction] : loop) {
    const std::vector<Vector3>& q = paths[path].points;
    const int segments = int(q.size()) - 1;
    if (segments < 1) continue;
    covered.clear();
    for (int r = runHead[path]; r >= 0; r = pieces.nextRunOnPath[r])
      covered.emplace_back(pieces.runs[r].lo, pieces.runs[r].hi);
    std::sort(covered.begin(), covered.end());
    // An empty range past the last segment makes the loop below handle the tail like any other
    // gap. With 10 segments and runs 0..2 and 6..9, segments 3, 4 and 5 are left out; with 0..2
    // alone, 3 to 9 are.
    covered.emplace_back(segments, segments);
    int next = 0;
    for (const auto& [lo, hi] : covered) {
      // The ranges are sorted, so one that starts before next overlaps its predecessor. A single
      // weight could not express a segment used twice.
      if (lo < next) ok = false;
      for (int k = next; k < lo && ok; ++k)
        out.push_back({{q[k], q[k + 1], SegmentBox(q[k], q[k + 1])}, -direction, true});
      next = hi + 1;
    }
    if (!ok) break;
  }
  ClearRuns(pieces, runHead);
  if (!ok) return false;
  for (const Loose& loose : pieces.loose) out.push_back({loose, 1, false});
  return true;
}

// Needs a successful SetFirstLoop before it, whose row, marks and differences it reuses. The
// second loop's marks are cleared whether or not the polygon fits.
std::optional<int> SharedPathLinking::LinkNumberAlongLoops(const SignedPaths& secondLoop, const PiecedPolygon& second) {
  if (!firstLoopValid_ || !firstPolygonSet_ || second.empty()) return std::nullopt;
  if (!MarkLoop(secondLoop, secondSign_)) return std::nullopt;
  // The order of the tests counts: Split fills secondPieces_, whose scale and runs the later ones
  // read.
  const bool fits =
      Split(second, second_, secondPieces_) && firstScale_ <= scaleBound_ && secondPieces_.scale <= scaleBound_ &&
      LoopDifferences(secondPieces_, secondLoop, secondSign_, second_, secondRunHead_, secondDifferences_);
  const std::optional<int> linkNumber = fits ? DifferenceSum(secondLoop) : std::nullopt;
  ClearLoop(secondLoop, secondSign_);
  return linkNumber;
}

// Works out both loops from the polygons' own runs, so no SetFirstLoop is needed.
std::optional<int> SharedPathLinking::LinkNumberAlongLoops(const Polygon& first,
                                                           const std::vector<PointSource>& firstSources,
                                                           const Polygon& second,
                                                           const std::vector<PointSource>& secondSources) {
  if (first.points.size() < 2 || second.points.size() < 2) return std::nullopt;
  if (!Split(first, firstSources, first_, firstPieces_) || !Split(second, secondSources, second_, secondPieces_))
    return std::nullopt;
  if (firstPieces_.scale > scaleBound_ || secondPieces_.scale > scaleBound_) return std::nullopt;
  // The loops are the paths the polygons' runs take; the first loop's row
  // serves every pair with the same first loop.
  firstPolygonSet_ = false;
  if (!LoopOfRuns(firstPieces_, runSign_, runLoop_)) return std::nullopt;
  // The comparison includes the order of the paths. The same paths in another order only cost a
  // new row.
  if (!firstLoopValid_ || runLoop_ != firstLoop_) SetFirstLoopRow(runLoop_);
  if (!firstLoopValid_ ||
      !LoopDifferences(firstPieces_, firstLoop_, firstSign_, first_, firstRunHead_, firstDifferences_))
    return std::nullopt;
  firstScale_ = firstPieces_.scale;
  // runLoop_ can be used again for the second polygon, because SetFirstLoopRow has stored its own
  // copy of the first loop.
  if (!LoopOfRuns(secondPieces_, runSign_, runLoop_) || !MarkLoop(runLoop_, secondSign_)) return std::nullopt;
  const std::optional<int> linkNumber =
      LoopDifferences(secondPieces_, runLoop_, secondSign_, second_, secondRunHead_, secondDifferences_)
          ? DifferenceSum(runLoop_)
          : std::nullopt;
  ClearLoop(runLoop_, secondSign_);
  return linkNumber;
}

std::optional<int> SharedPathLinking::DifferenceSum(const SignedPaths& secondLoop) {
  // The polygons are the loops' paths with the differences' weights: the
  // crossings of the two loops' paths (the first loop's row summed over the
  // second loop's paths), of each difference with the other loop's paths,
  // and of the differences with each other. A degenerate crossing is
  // counted (with the same weights, +-1) instead of summed; those of the
  // loops' paths that the polygons leave out cancel, and any left is one
  // of the polygons'.
  long total = 0, degenerate = 0;
  for (const auto& [path, direction] : secondLoop) {
    // The first loop's directions are already in the row, so only the second loop's are applied
    // here.
    total += direction * rowSum_[path];
    degenerate += rowDegenerate_[path];
  }
  auto againstLoop = [&](const LoopDifference& d, bool differenceFirst) {
    // A difference of one polygon is set against the paths of the other polygon's loop, so the
    // marks come from the opposite side.
    const std::vector<signed char>& sign = differenceFirst ? secondSign_ : firstSign_;
    const int count = d.leftOut ? -1 : 1;
    for (const LoosePathCrossings& group : LooseCrossings(d.segment, differenceFirst).byPath) {
      if (sign[group.path] == 0) continue;
      total += d.weight * sign[group.path] * group.sum;
      degenerate += count * group.degenerateCount;
    }
  };
  for (const LoopDifference& d : firstDifferences_) againstLoop(d, true);
  for (const LoopDifference& d : secondDifferences_) againstLoop(d, false);
  for (const LoopDifference& a : firstDifferences_)
    for (const LoopDifference& b : secondDifferences_) {
      if (a.segment.box.Disjoint(b.segment.box)) continue;
      // The gap of the kept crossings where a path segment takes part, as in
      // the sums above.
      const double gap = a.leftOut || b.leftOut ? keptTouching_ : touching_;
      const int value = SegmentCrossing(a.segment.a, a.segment.b, b.segment.a, b.segment.b, gap);
      if (value == kDegenerateCrossing)
        degenerate += (a.leftOut ? -1 : 1) * (b.leftOut ? -1 : 1);
      else
        total += a.weight * b.weight * value;
    }
  // A contact between two left-out segments is counted +1 in the row, -1 for each of the two
  // differences and +1 for the pair of them, which makes 0. A contact the polygons really have
  // keeps its +1.
  if (degenerate != 0 || total % 2 != 0) return std::nullopt;
  return int(total / 2);
}

// Tells whether the polygon covers each segment of the loop's paths exactly once in the loop's
// direction and adds no segment of its own, in which case its loop's row alone gives its
// crossings. It overwrites the pieces and differences held for the second polygon.
bool SharedPathLinking::SecondFollowsLoop(const SignedPaths& loop, const PiecedPolygon& polygon) {
  if (polygon.empty() || !MarkLoop(loop, secondSign_)) return false;
  const bool follows = Split(polygon, second_, secondPieces_) && secondPieces_.scale <= scaleBound_ &&
                       LoopDifferences(secondPieces_, loop, secondSign_, second_, secondRunHead_, secondDifferences_) &&
                       secondDifferences_.empty();
  ClearLoop(loop, secondSign_);
  return follows;
}

// Gathers, for each first path, what a replaced stretch of a second polygon changes: crossings of
// the new segments minus those of the left-out ones. No first loop enters, so a row can serve with
// different first loops. The stretch is open: its last point is not joined to its first.
std::optional<SharedPathLinking::StretchRow> SharedPathLinking::SecondStretchRow(
    const PiecedPolygon& stretch, const std::vector<LeftOutSegment>& leftOut) {
  auto fits = [&](int path, int index) {
    return path >= 0 && path < int(second_.size()) && second_[path].finite && index >= 0 &&
           index < int(second_[path].points.size());
  };
  std::vector<Vector3> points;
  for (const PolygonPiece& piece : stretch) {
    if (piece.path < 0) {
      if (!Finite(piece.point)) return std::nullopt;
      const Vector3 p = InFrameCoordinates(frame_, piece.point);
      // The same bound as for whole polygons, since these crossings are found with the gap derived
      // from it.
      if (LargestCoordinate(p) > scaleBound_) return std::nullopt;
      points.push_back(p);
      continue;
    }
    if (!fits(piece.path, piece.from) || !fits(piece.path, piece.to)) return std::nullopt;
    const int step = piece.to < piece.from ? -1 : 1;
    // The end test comes after the push, so piece.to is included in either direction and a piece
    // with equal ends gives one point.
    for (int k = piece.from;; k += step) {
      points.push_back(second_[piece.path].points[k]);
      if (k == piece.to) break;
    }
  }
  StretchRow row;
  std::vector<StretchRow::Entry>& entries = row.entries;
  auto add = [&](const Vector3& a, const Vector3& b, int weight, int count) {
    for (const LoosePathCrossings& group : LooseCrossings({a, b, SegmentBox(a, b)}, false).byPath)
      entries.push_back({group.path, long(weight) * group.sum, count * group.degenerateCount});
  };
  for (std::size_t t = 0; t + 1 < points.size(); ++t) add(points[t], points[t + 1], 1, 1);
  for (const LeftOutSegment& segment : leftOut) {
    if (!fits(segment.path, segment.index) || !fits(segment.path, segment.index + 1)) return std::nullopt;
    const std::vector<Vector3>& q = second_[segment.path].points;
    // Subtracts the segment as the loop counted it: the crossings with the opposite sign, the
    // degenerate contacts by count.
    add(q[segment.index], q[segment.index + 1], -segment.sign, -1);
  }
  // Merged by path; paths whose crossings cancel are dropped.
  std::sort(entries.begin(), entries.end(),
            [](const StretchRow::Entry& x, const StretchRow::Entry& y) { return x.path < y.path; });
  // Merges in place. The write position stays behind the read position, because at least one entry
  // is read for each one written. Sums of 2 and -2 for a path vanish, but an entry with sum 0 and
  // a degenerate count left is kept, as it must still rule out a result.
  std::size_t kept = 0;
  for (std::size_t e = 0; e < entries.size();) {
    StretchRow::Entry merged = entries[e];
    for (++e; e < entries.size() && entries[e].path == merged.path; ++e) {
      merged.sum += entries[e].sum;
      merged.degenerate += entries[e].degenerate;
    }
    if (merged.sum != 0 || merged.degenerate != 0) entries[kept++] = merged;
  }
  entries.resize(kept);
  return row;
}

// Combines the first loop's row with ready-made stretch rows, without searching for crossings. No
// differences of the first polygon enter the sum, so that polygon has to run along its loop
// exactly.
std::optional<int> SharedPathLinking::LinkNumberAlongLoops(const SignedPaths& secondLoop,
                                                           const std::vector<const StretchRow*>& stretches) {
  if (!FirstFollowsLoop() || firstScale_ > scaleBound_) return std::nullopt;
  long total = 0, degenerate = 0;
  for (const auto& [path, direction] : secondLoop) {
    if (path < 0 || path >= int(second_.size())) return std::nullopt;
    total += direction * rowSum_[path];
    degenerate += rowDegenerate_[path];
  }
  for (const StretchRow* row : stretches)
    for (const StretchRow::Entry& e : row->entries) {
      // Stretch rows list every first path the stretch crosses; the marks pick out those in the
      // current first loop and give their direction.
      const int sign = firstSign_[e.path];
      if (sign == 0) continue;
      total += sign * e.sum;
      degenerate += e.degenerate;
    }
  // Contacts at left-out segments have cancelled by now, so any count still left rules out a
  // result, as does an odd doubled sum.
  if (degenerate != 0 || total % 2 != 0) return std::nullopt;
  return int(total / 2);
}

}  // namespace loomik
