#pragma once

#include <ostream>
#include <vector>

#include "mesh/Surface.h"
#include "linking/LoopAlongArcs.h"
#include "mesh/Vector3.h"
#include "reeb/ReebGraphElements.h"

namespace loomik {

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
/// Use: construct once; per horizontal loop InitLevelCycleAndArc,
/// InitArcLevelPointType, SetOwnVerticalType and
/// ComputeIntersectionBetweenLevelCycleAndArc; then per vertical loop
/// InitVerticalPath and SetArcsReachingLevel, and per
/// polygon pair ResetBool + ComputeOutputCycles (outLevelCycle and
/// outVerticalCycle, both closed).
class NonOverlappedLevelCycleAndArc {
 public:
  /// The mesh (with its triangle normals), the height direction, the
  /// simplified arcs and one path per arc (arcOnMesh); warnings go to
  /// console. All but the direction are referenced, not copied.
  NonOverlappedLevelCycleAndArc(const Surface& mesh, const Vector3& heightDirection,
                                const std::vector<SimplifiedArc>& arcs, const std::vector<Polygon>& arcOnMesh,
                                std::ostream& console);

  bool levelDuplicate = false;                 ///< the common point is a point of the level cycle
  bool arcDuplicate = false;                   ///< the common point is a point of the level arc's path
  int levelArc = -1;                             ///< the level arc
  bool pushLevelCycle = false;  ///< push the level cycle (else the vertical loop)
  Vector3 pointNormal;                         ///< surface normal at the common point
  int pointPositionInLevelCycleVector = -1;    ///< index of the common point in augmentedLevelCycles
  int pointPositionInArcVector = -1;           ///< index of the common point in augmentedArc
  Polygon augmentedLevelCycles;               ///< the level cycle with the common point inserted
  Polygon augmentedArc;                       ///< the level arc's path with the common point inserted
  Polygon outLevelCycle;                      ///< result: the level cycle polygon
  Polygon outVerticalCycle;                   ///< result: the vertical loop polygon
  /// One per point of outLevelCycle: its source in the level cycle (path
  /// levelCyclePath of the level cycles), none for the common point.
  std::vector<PointSource> outLevelCycleSources;
  /// One per point of outVerticalCycle: its source among the arc paths,
  /// none for the common point.
  std::vector<PointSource> outVerticalCycleSources;
  int levelCyclePath = -1;                     ///< number of the level cycle among the level cycles
  double translateScale = 0;                   ///< push bound from the level cycle and the level arc alone
  bool ownVerticalType = false;                ///< type (pathType != 0) of the horizontal loop's own vertical loop

  /// Starts on a new horizontal loop: forgets the last one's results, and
  /// copies the level cycle and the path of its level arc arcId.
  void InitLevelCycleAndArc(const Polygon* inLevelCyclePtr, int arcId);

  /// Sets levelCyclePath, the number the point sources give the level cycle.
  void SetLevelCyclePath(int id) { levelCyclePath = id; }

  /// The point types of the level cycle and of the level arc's path
  /// (referenced, not copied).
  void InitArcLevelPointType(const std::vector<PointType>* levelCyclePointTypePtr,
                             const std::vector<PointType>* arcPointTypePtr) {
    levelCyclePointTypes_ = levelCyclePointTypePtr;
    arcPointTypes_ = arcPointTypePtr;
  }

  /// Sets ownVerticalType: the side the level cycle is pushed to.
  void SetOwnVerticalType(bool type) { ownVerticalType = type; }

  /// Finds the common point and inserts it into both augmented polygons, with
  /// the surface normal there and the push bound translateScale. Prints
  /// "MORE than one intersection between level set and arc" when the level
  /// arc's path does not cross the level exactly once downwards. Throws
  /// FatalError when no level cycle segment meets the crossing segment ("NO
  /// INTERSECTION EXISTENCE", status kExitInternal) or the common point is a
  /// point of the path ("arcDuplicate ", status kExitLinking).
  void ComputeIntersectionBetweenLevelCycleAndArc();

  /// Sets the vertical loop and empties both results.
  void InitVerticalPath(const ReebLoop* loop);

  /// One flag per arc position of the vertical loop: the arc reaches the
  /// level height, so its inner points are drawn (referenced, not copied).
  void SetArcsReachingLevel(const std::vector<bool>* flags) {
    arcsReachingLevel_ = flags;
  }

  /// Chooses the polygon to push and empties both results.
  void ResetBool(bool moveLevelCycle);

  /// Fills outLevelCycle and outVerticalCycle: the common point of the chosen
  /// polygon pushed off the surface (the level cycle to the side of its own
  /// vertical loop's type, the vertical loop to the side of its type). Throws
  /// FatalError ("Wrong position in arc for level arc intersection
  /// computation", status kExitGeometry) when the common point is on
  /// neither end segment of the level arc's path.
  void ComputeOutputCycles();

  /// Appends the vertical loop to outVerticalCycle along the arc paths: the
  /// inner points of every flagged arc (the level arc with the pushed common
  /// point when the vertical loop is the one pushed), only the start point
  /// of the others.
  void ComputeVerticalLoopPolygon();

 private:
  /// The point next to vertex x on the vertical loop's polygon, on the side
  /// away from the level arc: on the arc that meets the level arc at x.
  Vector3 NeighbourAcrossArcEnd(int levelArcPosition, int x) const;

  const Surface& mesh_;
  const Vector3 heightDirection_;
  const std::vector<SimplifiedArc>& arcs_;
  const std::vector<Polygon>& arcOnMesh_;
  std::ostream& console_;

  const ReebLoop* basisLoop_ = nullptr;
  const std::vector<PointType>* levelCyclePointTypes_ = nullptr;
  const std::vector<PointType>* arcPointTypes_ = nullptr;
  const Polygon* levelCycle_ = nullptr;
  const std::vector<bool>* arcsReachingLevel_ = nullptr;
};

}  // namespace loomik
