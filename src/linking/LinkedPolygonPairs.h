#pragma once

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "linking/LoopAlongArcs.h"
#include "linking/NonOverlappedLevelCycleAndArc.h"
#include "linking/NonOverlappingCycles.h"
#include "loops/LoopsOnMesh.h"
#include "mesh/Surface.h"
#include "reeb/LoopBasis.h"

namespace loomik {

/// One of the two polygons of a LinkedPolygonPair: its points with their
/// sources, or its pieces along its path set (the points then written out
/// on first use), and the path set the sources or pieces refer to.
class LinkedPolygon {
 public:
  LinkedPolygon(const Polygon& polygon, const std::vector<PointSource>* sources, const std::vector<Polygon>* paths)
      : polygon_(&polygon), sources_(sources), paths_(paths) {}
  LinkedPolygon(const PiecedPolygon& pieces, const std::vector<Polygon>& paths)
      : pieces_(&pieces), paths_(&paths) {}
  // The points written out are referenced from within.
  LinkedPolygon(const LinkedPolygon&) = delete;
  LinkedPolygon& operator=(const LinkedPolygon&) = delete;

  /// The closed polygon.
  const Polygon& Points() const {
    if (!polygon_) {
      written_ = PolygonOfPieces(*pieces_, *paths_);
      polygon_ = &written_.first;
      sources_ = &written_.second;
    }
    return *polygon_;
  }
  /// Number of points of the closed polygon.
  std::size_t PointCount() const { return polygon_ ? polygon_->points.size() : loomik::PointCount(*pieces_); }
  /// The source of every point, null where not recorded; given as pieces,
  /// the polygon records them.
  const std::vector<PointSource>* Sources() const {
    if (pieces_) Points();
    return sources_;
  }
  /// The pieces, null when given as points.
  const PiecedPolygon* Pieces() const { return pieces_; }
  /// The path set of the sources or pieces, null where not recorded.
  const std::vector<Polygon>* Paths() const { return paths_; }

 private:
  mutable const Polygon* polygon_ = nullptr;
  mutable const std::vector<PointSource>* sources_ = nullptr;
  const PiecedPolygon* pieces_ = nullptr;
  const std::vector<Polygon>* paths_ = nullptr;
  mutable std::pair<Polygon, std::vector<PointSource>> written_;
};

/// Two disjoint closed polygons whose linking number is entry (row, column)
/// of the linking matrix. Rows and columns 0 … g-1 stand for the vertical
/// loops, g … 2g-1 for the horizontal loops.
struct LinkedPolygonPair {
  int row;
  int column;
  LinkedPolygon first;
  LinkedPolygon second;
};

/// The polygons of the pairs of vertical loops (j, k), j = k included, one
/// pair at a time: loop j along the offset paths and loop k along the plain
/// paths with detours at their shared nodes (see NonOverlappingCycles).
class VerticalLoopPairs {
 public:
  /// Everything is referenced, not copied.
  VerticalLoopPairs(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths);

  /// Whether the height spans of loops j and k overlap, so that they can be
  /// linked.
  bool Linkable(int j, int k) const;
  /// The polygons of the pair, each arc drawn along its path. (Drawing the
  /// arcs far in height from the other loop as straight chords would keep
  /// the polygons short, but the other loop's detours leave its height
  /// range, so such a chord can pass through it and change the number.)
  /// Throws FatalError as the detours do.
  VerticalLoopPieces Pieces(int j, int k) const;
  /// The first polygon of the pair alone (loop j's, the same for every k)
  /// and the second alone.
  PiecedPolygon FirstPolygon(int j) const;
  PiecedPolygon SecondPolygon(int j, int k) const;
  /// Loop k's polygon along every arc without detours, as it is paired
  /// with a loop that shares none of its nodes.
  PiecedPolygon SecondWithoutDetours(int k) const;
  /// The detour of loop k around its node at position t, which loop j
  /// passes at its position q (see NonOverlappingCycles::Detour).
  std::vector<Vector3> Detour(int j, int q, int k, int t) const;
  /// The paths loop j runs along, each with +1 where the loop runs in the
  /// path's direction (down its arc) and -1 where against it; the same
  /// numbering for the plain and the offset paths.
  std::vector<std::pair<int, int>> SignedPaths(int j) const;

 private:
  const ReebGraph& graph_;
  const LoopBasis& basis_;
  const ArcPathsOnMesh& paths_;
  NonOverlappingCycles cycles_;
};

/// The pairs of a horizontal loop and a vertical loop. Where every level
/// cycle meets its level arc is found first, on construction, so that a
/// direction for which that fails fails before any pair is counted.
class HorizontalLoopPairs {
 public:
  /// Throws FatalError as NonOverlappedLevelCycleAndArc::Cross does; its
  /// warnings go to console. Everything is referenced, not copied.
  HorizontalLoopPairs(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                      std::ostream& console);

  /// Hands the pair of every entry (p, g+i) and (g+i, p) that can be
  /// non-zero to visit (see ForEachLinkedPolygonPair), every row's columns
  /// in increasing order.
  void ForEach(const std::function<void(const LinkedPolygonPair&)>& visit) const;

  /// The path set of the vertical loops' sources: the offset arc paths,
  /// then their chords (WithChordPaths), which the arcs that do not reach
  /// the level take.
  const std::vector<Polygon>& VerticalPaths() const { return verticalPaths_; }

 private:
  const ReebGraph& graph_;
  const LoopBasis& basis_;
  const ArcPathsOnMesh& paths_;
  std::vector<Polygon> verticalPaths_;
  NonOverlappedLevelCycleAndArc levelCycleAndArc_;
  std::vector<LevelArcCrossing> crossings_;
};

/// Checks that the loops on the mesh were made for this graph: one level
/// cycle per vertical loop and one path per simplified arc. Throws
/// FatalError ("loops on the mesh do not match the Reeb graph") otherwise.
void CheckLoopsMatchGraph(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths);

/// Builds the polygon pair of every entry of the linking matrix that can be
/// non-zero and hands each to visit, every row's columns in increasing order:
///
/// - vertical pairs (j, k), j = k included, whose height spans overlap:
///   loop j along the offset paths and loop k along the plain paths with
///   detours at their shared nodes;
/// - for horizontal loop i and each vertical loop p <= i whose height span
///   holds the level and that runs along the level arc or crosses the level
///   inside the level cycle: entry (p, g+i) with the level cycle pushed off
///   the surface at the common point, and entry (g+i, p) with the vertical
///   loop pushed there instead.
///
/// A horizontal loop is never paired with a later vertical loop, and two
/// horizontal loops never, so the matrix takes the triangular block shape
/// that its integer inversion needs. The polygons are valid during the call
/// only. Warnings go to console. Throws FatalError when the loops
/// on the mesh do not match the graph, and as the polygon builders do.
void ForEachLinkedPolygonPair(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                              const std::function<void(const LinkedPolygonPair&)>& visit, std::ostream& console);

}  // namespace loomik
