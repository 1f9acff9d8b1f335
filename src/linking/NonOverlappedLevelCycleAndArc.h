#pragma once

#include <ostream>
#include <vector>

#include "linking/LoopAlongArcs.h"
#include "mesh/Surface.h"
#include "mesh/Vector3.h"
#include "reeb/ReebGraphElements.h"

namespace loomik {

/// Where a level cycle meets the path of its level arc.
struct LevelArcCrossing {
  int levelArc = -1;                           ///< the level arc
  Polygon levelCycle;                          ///< the level cycle as given
  int arcFirstVertex = -1;                     ///< the vertex the level arc's path starts at
  int arcLastVertex = -1;                      ///< the vertex it ends at
  bool levelDuplicate = false;                 ///< the common point is a point of the level cycle
  Vector3 pointNormal;                         ///< surface normal at the common point
  int pointPositionInLevelCycleVector = -1;    ///< index of the common point in augmentedLevelCycles
  int pointPositionInArcVector = -1;           ///< index of the common point in augmentedArc
  Polygon augmentedLevelCycles;                ///< the level cycle with the common point inserted
  Polygon augmentedArc;                        ///< the level arc's path with the common point inserted
  double translateScale = 0;                   ///< push bound from the level cycle and the level arc alone
  int levelCyclePath = -1;  ///< number of the level cycle among the level cycles, for the point sources
};

/// The two polygons of a horizontal loop and a vertical loop, both closed.
struct LevelCycleAndLoopPolygons {
  Polygon levelCycle;
  Polygon verticalCycle;
  /// One per point of levelCycle: its source in the level cycle (path
  /// levelCyclePath of the level cycles), none for the common point; empty
  /// when the crossing has no levelCyclePath.
  std::vector<PointSource> levelCycleSources;
  /// One per point of verticalCycle: its source among the arc paths, none
  /// for the common point.
  std::vector<PointSource> verticalCycleSources;
};

/// Squared distance by which the common point c, on the segment (a, b) of a
/// polygon whose neighbouring points are prev (before a) and next (after b),
/// may be pushed off the line: the distance from c to a, or to b, shrunk by
/// the tangent of the angle at that end when the neighbouring segment folds
/// back sharply (by more than 135 degrees).
double SquaredPushBound(const Vector3& prev, const Vector3& a, const Vector3& b, const Vector3& next,
                        const Vector3& c);

/// Two disjoint closed polygons for a horizontal loop and a vertical loop
/// that meets it.
///
/// A horizontal loop is a level cycle cut on one simplified arc, the level
/// arc. A vertical loop that runs along the level arc passes through the
/// level cycle on the surface: the two curves touch at the common point,
/// where the level cycle crosses the level arc's path, and have no linking
/// number until one of them leaves the surface there. So the common point is
/// inserted into copies of both polygons, and the copy of one of them (the
/// level cycle, or the vertical loop, as asked) is pushed along the surface
/// normal at that point. The push is bounded by the neighbouring segments of
/// both polygons, so that the pushed polygon cuts none of them, and never
/// exceeds kMaxLift.
///
/// Use: construct once with what all horizontal loops share; per horizontal
/// loop, Cross finds the common point (a LevelArcCrossing); per vertical
/// loop and side to push, Polygons returns both closed polygons.
class NonOverlappedLevelCycleAndArc {
 public:
  /// The mesh (with its triangle normals), the height direction, the
  /// simplified arcs and one path per arc (arcOnMesh). All but the direction
  /// are referenced, not copied. With chordPathsFrom >= 0 the vertical
  /// loop's sources take an arc drawn straight along its chord: path
  /// chordPathsFrom + arc of the path set, the arc path's first and last
  /// point (see WithChordPaths).
  NonOverlappedLevelCycleAndArc(const Surface& mesh, const Vector3& heightDirection,
                                const std::vector<SimplifiedArc>& arcs, const std::vector<Polygon>& arcOnMesh,
                                int chordPathsFrom = -1);

  /// Finds the common point of the level cycle (with its point types) and
  /// the path of its level arc levelArc (point types arcPointTypes), and
  /// inserts it into copies of both, with the surface normal there and the
  /// push bound translateScale. Prints "MORE than one intersection between
  /// level set and arc" to console when the level arc's path does not cross the level
  /// exactly once downwards. Throws FatalError when no level cycle segment
  /// meets the crossing segment ("NO INTERSECTION EXISTENCE", status
  /// kExitInternal) or the common point is a point of the path
  /// ("arcDuplicate ", status kExitLinking).
  LevelArcCrossing Cross(const Polygon& levelCycle, const std::vector<PointType>& levelCyclePointTypes, int levelArc,
                         const std::vector<PointType>& arcPointTypes, std::ostream& console) const;

  /// The polygons of the crossing's level cycle and of vertical loop `loop`:
  /// the common point of one of them (the level cycle when pushLevelCycle,
  /// to the side of ownVerticalType, the type of the horizontal loop's own
  /// vertical loop; else the vertical loop, to the side of its type) pushed
  /// off the surface. arcsReachingLevel has one flag per arc position of the
  /// loop: the arc reaches the level height, so its inner points are drawn.
  /// Throws FatalError ("Wrong position in arc for level arc intersection
  /// computation", status kExitGeometry) when the common point is on neither
  /// end segment of the level arc's path.
  LevelCycleAndLoopPolygons Polygons(const LevelArcCrossing& crossing, const ReebLoop& loop,
                                     const std::vector<bool>& arcsReachingLevel, bool pushLevelCycle,
                                     bool ownVerticalType) const;

 private:
  /// The vertical loop along the arc paths: the inner points of every
  /// flagged arc (levelArcPath in place of the level arc's path), only the
  /// start point of the others.
  /// The sources of its points go to sources; the level arc's path counts
  /// its points as the arc's path with the common point inserted at
  /// commonPoint, which has no source.
  Polygon VerticalLoopPolygon(const ReebLoop& loop, const std::vector<bool>& arcsReachingLevel, int levelArc,
                              const Polygon* levelArcPath, int commonPoint, std::vector<PointSource>& sources) const;

  /// The point next to vertex x on the vertical loop's polygon, on the side
  /// away from the level arc: on the arc that meets the level arc at x.
  Vector3 NeighbourAcrossArcEnd(const ReebLoop& loop, const std::vector<bool>& arcsReachingLevel,
                                int levelArcPosition, int x) const;

  const Surface& mesh_;
  const Vector3 heightDirection_;
  const std::vector<SimplifiedArc>& arcs_;
  const std::vector<Polygon>& arcOnMesh_;
  const int chordPathsFrom_;
};

/// The paths followed by one chord per path (its first and last point; no
/// point for a path without any): the path set of the vertical loops'
/// sources where arcs drawn straight take their chords.
std::vector<Polygon> WithChordPaths(const std::vector<Polygon>& paths);

}  // namespace loomik
