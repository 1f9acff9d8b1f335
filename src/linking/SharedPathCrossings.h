#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "linking/LinkNumberComputing.h"
#include "linking/LoopAlongArcs.h"
#include "linking/PlaneGrid.h"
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
  /// direction, each given with the sources of its points in its path set
  /// (a point with a source is a copy of that path point; the last point
  /// takes the first one's source). A number it gives is the one
  /// LinkNumberInGenericProjection gives for the two polygons in the frame.
  /// It gives nothing where that count might find the projection degenerate
  /// (and then a little more often: it takes a wider touching gap), where
  /// the sources do not fit the polygons, and where a point is not finite;
  /// the caller then counts the pair whole.
  std::optional<int> LinkNumber(const Polygon& first, const std::vector<PointSource>& firstSources,
                                const Polygon& second, const std::vector<PointSource>& secondSources);

  /// The same for two polygons given as pieces along their path sets (see
  /// PolygonOfPieces): the number LinkNumberInGenericProjection gives for
  /// the polygons the pieces stand for, or nothing as above; the work grows
  /// with the pieces, not with their points.
  std::optional<int> LinkNumber(const PiecedPolygon& first, const PiecedPolygon& second);

  /// The paths a loop runs along, each with +1 where the loop runs in the
  /// path's direction and -1 where against it.
  using SignedPaths = std::vector<std::pair<int, int>>;

  /// Makes `loop` (paths of the first set) with its polygon `first` the
  /// first loop of the pairs LinkNumberAlongLoops counts: sums the loop's
  /// crossings with every path of the second set once, over all its paths.
  void SetFirstLoop(const SignedPaths& loop, const PiecedPolygon& first);

  /// The number LinkNumber gives for the first loop's polygon (see
  /// SetFirstLoop) and a pieced polygon `second`, drawn along
  /// `secondLoop`'s paths, each along its loop's paths but for a few
  /// segments (a detour in place of a node): the first loop's crossing sums
  /// are added up over the second loop's paths, and only the segments in
  /// which the polygons differ from their loops (path segments they leave
  /// out, and their own segments) are counted against the other loop, so
  /// the work grows with those and with the second loop's paths, not with
  /// the pieces. Nothing, and the caller counts the pair another way, where
  /// LinkNumber would give nothing, where a polygon runs along a path not
  /// of its loop or against its loop's direction, and where a loop runs
  /// along a path twice.
  std::optional<int> LinkNumberAlongLoops(const SignedPaths& secondLoop, const PiecedPolygon& second);

  /// The same for two polygons given with the sources of their points (as
  /// LinkNumber takes them), each taken along the paths its runs take: the
  /// first loop's crossing sums are kept for the next pair whose first
  /// polygon runs along the same paths. Nothing where LinkNumber would give
  /// nothing and where a polygon runs along a path both ways.
  std::optional<int> LinkNumberAlongLoops(const Polygon& first, const std::vector<PointSource>& firstSources,
                                          const Polygon& second, const std::vector<PointSource>& secondSources);

  /// Whether the first loop's polygon (SetFirstLoop) runs exactly along
  /// its loop's paths.
  bool FirstFollowsLoop() const { return firstLoopValid_ && firstPolygonSet_ && firstDifferences_.empty(); }
  /// Whether a polygon runs exactly along the paths of `loop`, a loop of
  /// the second set that runs along no path twice.
  bool SecondFollowsLoop(const SignedPaths& loop, const PiecedPolygon& polygon);

  /// A segment of a second loop's path (path, segment index) that a polygon
  /// leaves out, with the loop's sign on that path.
  struct LeftOutSegment {
    int path, index, sign;
  };
  /// The crossings, summed by first path, of a stretch in which a second
  /// polygon differs from its loop: the polygon's own segments (joining the
  /// consecutive points of `stretch`, open) in place of the loop's path
  /// segments `leftOut`. Degenerate crossings are counted, those of the
  /// left-out segments negatively.
  struct StretchRow {
    struct Entry {
      int path;
      long sum;
      int degenerate;
    };
    std::vector<Entry> entries;  ///< by increasing path
  };
  /// The row of a stretch; nothing when a point is not finite or lies
  /// beyond the paths' bound, or a piece or segment does not fit the paths.
  std::optional<StretchRow> SecondStretchRow(const PiecedPolygon& stretch, const std::vector<LeftOutSegment>& leftOut);
  /// The number LinkNumberAlongLoops gives for the first loop's polygon,
  /// which must follow its loop, and a polygon along `secondLoop` but for
  /// stretches with these rows (apart from each other, and each leaving out
  /// segments the others keep); nothing as there.
  std::optional<int> LinkNumberAlongLoops(const SignedPaths& secondLoop,
                                          const std::vector<const StretchRow*>& stretches);

 private:
  using Box = PlaneBox;
  /// A path in frame coordinates, with its box.
  struct FramePath {
    std::vector<Vector3> points;
    Box box{0, -1, 0, -1};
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
  /// Segment `index` of path `path`, number `number` of its path set.
  struct FiledSegment {
    int number, path, index;
  };
  /// The segments of a path set filed in the cells of a grid they pass
  /// through; segment k of path p is number first[p] + k.
  struct SegmentGrid {
    SquareGrid grid{PlaneBox{0, 0, 0, 0}, 1, 1};
    PlaneBox box{0, -1, 0, -1};
    std::vector<int> first;         ///< number of each path's first segment
    std::vector<int> pathOf;        ///< path of each segment
    std::vector<std::size_t> start;  ///< cell c holds cellSegments[start[c]] … [start[c + 1] - 1]
    std::vector<FiledSegment> cellSegments;
    std::vector<int> lastQuery;     ///< per segment: the query that last tested it
    int query = 0;
  };
  struct Pieces {
    std::vector<Run> runs;
    std::vector<int> nextRunOnPath;  ///< per run: the next run on its path, or -1
    std::vector<Loose> loose;
    double scale = 0;  ///< largest absolute frame coordinate of the loose segments
  };
  /// A crossing of segment `first` of one path and `second` of another,
  /// both in their paths' direction: +-1 or kDegenerateCrossing.
  struct Crossing {
    int first, second, value;
  };

  /// A crossing of a loose segment with segment `index` of path `path`:
  /// +-1 or kDegenerateCrossing.
  struct LooseCrossing {
    int path, index, value;
  };
  /// The crossings of a loose segment with one path: crossings begin … end - 1
  /// of its list, their sum (degenerate ones left out) and the segments they
  /// span, so that a run covering them all takes the sum at once.
  struct LoosePathCrossings {
    int path, begin, end, low, high;
    int sum = 0;
    int degenerateCount = 0;
  };
  /// The crossings of a loose segment with the paths of the other set, by path.
  struct LooseCrossingList {
    std::vector<LooseCrossing> crossings;
    std::vector<LoosePathCrossings> byPath;
  };
  /// A loose segment's end points, bit for bit.
  struct LooseKey {
    double coordinates[6];
    bool operator==(const LooseKey& o) const {
      return std::equal(coordinates, coordinates + 6, o.coordinates);
    }
  };
  /// The crossing lists of loose segments by their end points: open
  /// addressing over a table of a power of two slots, since every pair
  /// looks up each of its loose segments.
  class LooseTable {
   public:
    /// The list kept for the key, and whether it was added just now (empty).
    std::pair<LooseCrossingList*, bool> Find(const LooseKey& key);

   private:
    struct Slot {
      std::uint64_t hash = 0;
      int entry = -1;
    };
    static std::uint64_t Hash(const LooseKey& key);
    /// Index of the slot for hash among slots of size 2^bits_: its high bits.
    std::size_t Home(std::uint64_t hash) const { return std::size_t(hash >> (64 - bits_)); }
    void Grow();
    int bits_ = 0;
    std::vector<Slot> slots_;
    std::deque<std::pair<LooseKey, LooseCrossingList>> entries_;
  };

  /// The kept crossings of a pair of paths, with their sum (degenerate
  /// ones left out) and the segments they span, so that runs covering
  /// them all take the sum at once.
  struct PathPairCrossings {
    std::vector<Crossing> crossings;
    long sum = 0;
    int degenerateCount = 0;
    int firstLow = 0, firstHigh = -1, secondLow = 0, secondHigh = -1;
  };

  /// A segment in which a polygon differs from its loop: a path segment of
  /// the loop it leaves out (in the path's direction, weight minus the
  /// loop's sign) or one of its own (weight +1).
  struct LoopDifference {
    Loose segment;
    int weight;
    bool leftOut;
  };


  static Box SegmentBox(const Vector3& a, const Vector3& b);
  static SegmentGrid GridOf(const std::vector<FramePath>& paths);
  static std::vector<FramePath> InFrame(const ProjectionFrame& frame, const std::vector<Polygon>& paths);
  /// Splits a polygon into runs along its paths and loose segments; false
  /// when the sources do not fit or a point is not finite.
  bool Split(const Polygon& polygon, const std::vector<PointSource>& sources, const std::vector<FramePath>& paths,
             Pieces& out) const;
  /// The same for a pieced polygon.
  bool Split(const PiecedPolygon& polygon, const std::vector<FramePath>& paths, Pieces& out) const;
  /// Adds the segment from a point with source s0 (frame coordinates p0)
  /// to one with source s1 (p1): to a run where both are consecutive points
  /// of one path, or where one path ends at a point of the other next to
  /// the other's end, else as a loose segment.
  static void AddSegment(PointSource s0, PointSource s1, const Vector3& p0, const Vector3& p1,
                         const std::vector<FramePath>& paths, Pieces& out);
  /// Adds segments lo … hi of a path, reversed or not, after the segments
  /// added so far: to the last run where they continue it.
  static void AddRun(const Run& run, Pieces& out);
  /// The link number of the current pieces.
  std::optional<int> CountPieces();
  /// Fills the sum, the degenerate count and the spanned segments of the
  /// pair's crossings.
  static void Summarize(PathPairCrossings& pair);
  /// The second paths that first path a crosses, in increasing order, with
  /// their kept crossings; found on first use.
  const std::vector<std::pair<int, const PathPairCrossings*>>& CrossedPaths(int a);
  /// Sum of the kept crossings of the runs of the current pieces; nothing
  /// when one is degenerate. The second pieces' runs must be filed by path.
  std::optional<long> RunSum();
  /// The crossings of a loose segment of a first polygon (looseFirst) with
  /// the segments of the second path set, or of a second polygon's with the
  /// first set, each path segment in its path's direction; found on first
  /// use. Loose segments recur from pair to pair: the detours of one loop
  /// at one node, the straight arcs of one loop.
  const LooseCrossingList& LooseCrossings(const Loose& loose, bool looseFirst);
  /// Sum of SegmentCrossing over the loose segment and the segments of the
  /// runs of `pieces` (the loose one first when looseFirst); nothing when
  /// one is degenerate. runHead holds every path's first run in pieces.
  std::optional<int> LooseAgainstRuns(const Loose& loose, const Pieces& pieces, const std::vector<int>& runHead,
                                      bool looseFirst);
  /// The sum of SegmentCrossing over the pairs of segments of the current
  /// pieces of which at least one is loose; nothing when one is degenerate.
  /// The runs must be filed by path.
  std::optional<long> LooseSum();
  /// Files the runs of pieces by path in runHead and pieces.nextRunOnPath.
  static void IndexRuns(Pieces& pieces, std::vector<int>& runHead);
  /// Empties runHead again.
  static void ClearRuns(const Pieces& pieces, std::vector<int>& runHead);
  /// Makes loop the first loop: its signs and its crossing sums with every
  /// second path.
  void SetFirstLoopRow(const SignedPaths& loop);
  /// The paths the runs of pieces take, in order, with their direction;
  /// false when a path is run both ways. sign is scratch, left clear.
  static bool LoopOfRuns(const Pieces& pieces, std::vector<signed char>& sign, SignedPaths& loop);
  /// The linking number from the first loop's row and the differences of
  /// both polygons (firstDifferences_, secondDifferences_) from their loops,
  /// the second loop marked in secondSign_; nothing where a degenerate
  /// crossing is left or the sum is odd.
  std::optional<int> DifferenceSum(const SignedPaths& secondLoop);
  /// Sets sign[path] for the paths of loop; false (sign left clear) when a
  /// path is out of range or repeats.
  static bool MarkLoop(const SignedPaths& loop, std::vector<signed char>& sign);
  static void ClearLoop(const SignedPaths& loop, std::vector<signed char>& sign);
  /// The segments in which pieces differ from the loop (sign as MarkLoop
  /// set it): the path segments of the loop no run covers, then the loose
  /// segments. False when a run is not along the loop or two runs overlap.
  static bool LoopDifferences(Pieces& pieces, const SignedPaths& loop, const std::vector<signed char>& sign,
                              const std::vector<FramePath>& paths, std::vector<int>& runHead,
                              std::vector<LoopDifference>& out);

  ProjectionFrame frame_;
  std::vector<FramePath> first_, second_;
  double scaleBound_ = 0;      ///< twice the largest absolute frame coordinate of the paths
  double touching_ = 0;        ///< the touching gap for polygons within scaleBound_
  double keptTouching_ = 0;    ///< a wider one for the kept crossings (reversed, their gap rounds differently)
  std::deque<PathPairCrossings> crossings_;  ///< those of the pairs of paths that cross, kept
  Pieces firstPieces_, secondPieces_;
  SegmentGrid firstGrid_, secondGrid_;
  std::vector<std::vector<std::pair<int, const PathPairCrossings*>>> crossedPaths_;
  std::vector<bool> crossedPathsFound_;
  std::vector<int> crossedSlot_;  ///< per second path, while CrossedPaths gathers: its entry, or -1
  LooseTable firstLooseCrossings_, secondLooseCrossings_;
  std::vector<int> firstRunHead_, secondRunHead_;
  // The first loop of LinkNumberAlongLoops: its paths and sign per first
  // path, and per second path its crossing sum with the loop and the
  // number of degenerate crossings in it.
  SignedPaths firstLoop_;
  bool firstLoopValid_ = false;  ///< the loop fits: no path twice, its polygon along it
  double firstScale_ = 0;        ///< largest absolute frame coordinate of its polygon's own points
  std::vector<signed char> firstSign_, secondSign_;
  std::vector<long> rowSum_;
  std::vector<int> rowDegenerate_;
  std::vector<LoopDifference> firstDifferences_, secondDifferences_;
  bool firstPolygonSet_ = false;  ///< firstDifferences_ and firstScale_ are those of SetFirstLoop's polygon
  SignedPaths runLoop_;           ///< scratch: the loop of a polygon's runs
  std::vector<signed char> runSign_;
};

}  // namespace loomik
