#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "linking/LinkNumberComputing.h"
#include "linking/LoopAlongArcs.h"
#include "mesh/Surface.h"

namespace loomik {

/// Linking numbers, in one projection, of polygon pairs drawn mostly along
/// the paths of two path sets: the first polygon of every pair along paths
/// of the first set, the second along paths of the second.
///
/// The doubled linking number is the sum over all pairs of a segment of the
/// first polygon and a segment of the second of SegmentCrossing. The loops
/// of a surface share their arcs, so most of those segment pairs are pairs
/// of path segments that recur in pair after pair. Their crossings are found
/// once per pair of paths and kept; a pair of polygons then adds up the kept
/// crossings of the path pieces it runs along, and tests only its own
/// segments (detours, pushed points, the segments joining the pieces) against
/// the other polygon. The sum is the one LinkNumberInGenericProjection
/// makes over the same segment pairs.
class SharedPathLinking {
 public:
  /// The paths are rewritten in the frame here; they are not referenced.
  SharedPathLinking(const ProjectionFrame& frame, const std::vector<Polygon>& firstPaths,
                    const std::vector<Polygon>& secondPaths);

  /// Linking number of two closed polygons seen along the frame's
  /// direction, each given with the sources of its points in its path set,
  /// or nothing where LinkNumberInGenericProjection might find the
  /// projection degenerate for them, and where the sources do not fit the
  /// polygons or a point is not finite. Nothing thus never hides a number
  /// that the plain count would give differently: the caller counts such a
  /// pair the plain way.
  std::optional<int> LinkNumber(const Polygon& first, const std::vector<PointSource>& firstSources,
                                const Polygon& second, const std::vector<PointSource>& secondSources);

 private:
  /// Axis-aligned box of projected points.
  struct Box {
    double xMin, xMax, yMin, yMax;
    bool Disjoint(const Box& o) const {
      return xMin > o.xMax || o.xMin > xMax || yMin > o.yMax || o.yMin > yMax;
    }
  };
  /// A path in frame coordinates, with the boxes of the whole path and of
  /// every run of kChunk segments.
  struct FramePath {
    std::vector<Vector3> points;
    Box box{0, -1, 0, -1};
    std::vector<Box> chunks;
    bool finite = true;
  };
  /// Consecutive segments lo … hi of a path that a polygon runs along, in
  /// the path's direction or reversed.
  struct Run {
    int path, lo, hi;
    bool reversed;
  };
  /// A segment of a polygon that is no path segment.
  struct Loose {
    Vector3 a, b;
    Box box;
  };
  struct Pieces {
    std::vector<Run> runs;
    std::vector<Loose> loose;
    double scale = 0;  ///< largest absolute frame coordinate of the loose segments
  };
  /// A crossing of segment `first` of one path and `second` of another,
  /// both in their paths' direction: +-1 or kDegenerateCrossing.
  struct Crossing {
    int first, second, value;
  };

  static constexpr int kChunk = 16;

  static Box SegmentBox(const Vector3& a, const Vector3& b);
  static std::vector<FramePath> InFrame(const ProjectionFrame& frame, const std::vector<Polygon>& paths);
  /// Splits a polygon into runs along its paths and loose segments; false
  /// when the sources do not fit or a point is not finite.
  bool Split(const Polygon& polygon, const std::vector<PointSource>& sources, const std::vector<FramePath>& paths,
             Pieces& out) const;
  /// The kept crossings of first path a and second path b, found on first use.
  const std::vector<Crossing>& Crossings(int a, int b);
  /// Sum of SegmentCrossing over the loose segment and the run's segments
  /// (the loose one first when looseFirst); nothing when one is degenerate.
  std::optional<int> LooseAgainstRun(const Loose& loose, const Run& run, const std::vector<FramePath>& paths, bool looseFirst) const;

  ProjectionFrame frame_;
  std::vector<FramePath> first_, second_;
  double scaleBound_ = 0;      ///< twice the largest absolute frame coordinate of the paths
  double touching_ = 0;        ///< the touching gap for polygons within scaleBound_
  double keptTouching_ = 0;    ///< a wider one for the kept crossings (their rounding may differ reversed)
  std::unordered_map<std::uint64_t, std::vector<Crossing>> crossings_;
  Pieces firstPieces_, secondPieces_;
};

}  // namespace loomik
