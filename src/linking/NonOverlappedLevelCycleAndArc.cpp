#include "linking/NonOverlappedLevelCycleAndArc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/FatalError.h"
#include "linking/IntersectionOnMesh.h"
#include "linking/LoopAlongArcs.h"
#include "linking/SurfaceNormals.h"

namespace loomik {
namespace {

/// cos 45 degrees: below it a neighbouring segment is too far turned away to
/// limit the push.
constexpr double kCos45 = 0.70710678;

/// Index before i in a closed polygon of m points (the last repeats the
/// first), skipping the repeated point.
int CyclicPrevious(int i, int m) { return i == 0 ? m - 2 : i - 1; }

/// Index after i in a closed polygon of m points, skipping the repeated point.
int CyclicNext(int i, int m) { return i == m - 1 ? 1 : i + 1; }

}  // namespace

double SquaredPushBound(const Vector3& prev, const Vector3& a, const Vector3& b, const Vector3& next,
                        const Vector3& c) {
  Vector3 backVector = prev - a, frontVector = next - b, segVector = b - a;
  Unitize(backVector);
  Unitize(frontVector);
  Unitize(segVector);
  auto bound = [](double cosine, double squaredDistance) {
    if (cosine <= kCos45) return squaredDistance;
    // Unit vectors that are parallel can have a dot product a rounding step
    // above 1: the tangent is then 0, not the root of a negative number.
    const double c2 = cosine * cosine;
    return std::max(0.0, 1 - c2) / c2 * squaredDistance;
  };
  const double backAngle = bound(backVector * segVector, SquaredNorm(a - c));
  const double frontAangle = bound(-(segVector * frontVector), SquaredNorm(b - c));
  return std::min(backAngle, frontAangle);
}

NonOverlappedLevelCycleAndArc::NonOverlappedLevelCycleAndArc(const Surface& mesh, const Vector3& heightDirection,
                                                             const std::vector<SimplifiedArc>& arcs,
                                                             const std::vector<Polygon>& arcOnMesh,
                                                             int chordPathsFrom)
    : mesh_(mesh),
      heightDirection_(heightDirection),
      arcs_(arcs),
      arcOnMesh_(arcOnMesh),
      chordPathsFrom_(chordPathsFrom) {}

LevelArcCrossing NonOverlappedLevelCycleAndArc::Cross(const Polygon& levelCycle,
                                                      const std::vector<PointType>& levelCyclePointTypes,
                                                      int levelArc,
                                                      const std::vector<PointType>& arcPointTypes,
                                                      std::ostream& console) const {
  LevelArcCrossing crossing;
  crossing.levelArc = levelArc;
  crossing.levelCycle = levelCycle;
  crossing.arcFirstVertex = arcPointTypes.front().id;
  crossing.arcLastVertex = arcPointTypes.back().id;
  crossing.augmentedLevelCycles = levelCycle;
  crossing.augmentedArc = arcOnMesh_[levelArc];
  std::vector<Vector3>& level = crossing.augmentedLevelCycles.points;
  std::vector<Vector3>& arc = crossing.augmentedArc.points;
  const std::vector<PointType>& levelTypes = levelCyclePointTypes;
  const std::vector<PointType>& arcTypes = arcPointTypes;
  const double levelsetHeight = level.front() * heightDirection_;

  // The segment of the path that crosses the level going down; the last one
  // when there are several.
  int crossings = 0;
  int& pointPositionInArcVector = crossing.pointPositionInArcVector;
  pointPositionInArcVector = 0;
  for (int t = 0; t + 1 < int(arc.size()); ++t) {
    const double curHeight = arc[t] * heightDirection_, nextHeight = arc[t + 1] * heightDirection_;
    if (curHeight >= levelsetHeight && levelsetHeight >= nextHeight) {
      ++crossings;
      pointPositionInArcVector = t;
    }
  }
  if (crossings != 1) console << "MORE than one intersection between level set and arc" << std::endl;

  // The first level cycle segment that meets it.
  StepMeeting meeting;
  const int pos = pointPositionInArcVector;
  int i = 0;
  const int levelSegments = int(level.size()) - 1;
  if (pos + 1 < int(arc.size())) {
    for (; i < levelSegments; ++i) {
      meeting = MeetingOfSteps(mesh_, {arcTypes[pos], arcTypes[pos + 1], arc[pos], arc[pos + 1]},
                               {levelTypes[i], levelTypes[i + 1], level[i], level[i + 1]});
      if (meeting.meet) break;
    }
  }
  if (!meeting.meet) throw FatalError({"NO INTERSECTION EXISTENCE"}, kExitInternal);

  const PointType where = meeting.where;
  if (where.kind == PointKind::kVertex)
    crossing.pointNormal = WalkTrianglesAroundVertex(mesh_, where.id);
  else if (where.kind == PointKind::kEdge)
    crossing.pointNormal = WalkEdgeForNormal(mesh_, where.id);
  else
    crossing.pointNormal = mesh_.normals[where.id];

  bool arcDuplicate = false;
  if (meeting.cdEnd != 0) {
    i += meeting.cdEnd - 1;
    crossing.levelDuplicate = true;
  }
  crossing.pointPositionInLevelCycleVector = i;
  if (meeting.abEnd != 0) {
    pointPositionInArcVector += meeting.abEnd - 1;
    arcDuplicate = true;
  }

  const Vector3 commonPt = meeting.point;
  const int m = int(level.size());
  double levelScale = 0;
  if (crossing.levelDuplicate) {
    levelScale = std::min(SquaredNorm(level[CyclicNext(i, m)] - level[i]), SquaredNorm(level[CyclicPrevious(i, m)] - level[i]));
  } else {
    levelScale =
        SquaredPushBound(level[CyclicPrevious(i, m)], level[i], level[i + 1], level[CyclicNext(i + 1, m)], commonPt);
    level.insert(level.begin() + i + 1, commonPt);
    crossing.pointPositionInLevelCycleVector = i + 1;
  }

  if (arcDuplicate) throw FatalError({"arcDuplicate ", "in general, this can not happen"}, kExitLinking);
  const int old = pointPositionInArcVector;
  arc.insert(arc.begin() + old + 1, commonPt);
  pointPositionInArcVector = old + 1;
  crossing.translateScale =
      std::sqrt(std::min({SquaredNorm(arc[old + 2] - commonPt), SquaredNorm(arc[old] - commonPt), levelScale}));
  return crossing;
}

LevelCycleAndLoopPolygons NonOverlappedLevelCycleAndArc::Polygons(const LevelArcCrossing& crossing,
                                                                  const ReebLoop& loop,
                                                                  const std::vector<bool>& arcsReachingLevel,
                                                                  bool pushLevelCycle, bool ownVerticalType) const {
  const int levelArc = crossing.levelArc;
  int levelArcPosition = -1;
  for (int t = 0; t < ArcCount(loop); ++t)
    if (loop.arcs[t] == levelArc) levelArcPosition = t;

  // The common point lies on the segment orig[pos - 1] -> orig[pos] of the
  // level arc's path, next to one of its end vertices: the level is cut just
  // above the arc's lower end.
  const std::vector<Vector3>& orig = arcOnMesh_[levelArc].points;
  const int n = int(orig.size()), pos = crossing.pointPositionInArcVector, orgPtPos = pos - 1;
  if (pos != 1 && orgPtPos != n - 2)
    throw FatalError({"Wrong position in arc for level arc intersection computation",
                      "orgPtPos " + std::to_string(orgPtPos) + " and size " + std::to_string(n)},
                     kExitGeometry);
  const Vector3 prevPt = orgPtPos == 0
                             ? NeighbourAcrossArcEnd(loop, arcsReachingLevel, levelArcPosition, crossing.arcFirstVertex)
                             : orig[orgPtPos - 1];
  const Vector3 nextPt = pos == n - 1
                             ? NeighbourAcrossArcEnd(loop, arcsReachingLevel, levelArcPosition, crossing.arcLastVertex)
                             : orig[pos + 1];
  const Vector3& commonPt = crossing.augmentedArc.points[pos];
  const double effectScale = std::min(std::sqrt(SquaredPushBound(prevPt, orig[orgPtPos], orig[pos], nextPt, commonPt)),
                                      crossing.translateScale);

  LevelCycleAndLoopPolygons out;
  // The level cycle's sources: in the augmented cycle the inserted common
  // point has none, and the points after it are one place further on than
  // in the level cycle.
  const int levelSize = int(crossing.levelCycle.points.size());
  const int inserted = crossing.levelDuplicate || !pushLevelCycle ? -1 : crossing.pointPositionInLevelCycleVector;
  std::vector<PointSource>& levelSources = out.levelCycleSources;
  for (int k = 0; k < levelSize + (inserted >= 0 ? 1 : 0); ++k) {
    if (k == inserted)
      levelSources.emplace_back();
    else
      levelSources.push_back({crossing.levelCyclePath, inserted >= 0 && k > inserted ? k - 1 : k});
  }
  if (pushLevelCycle) {
    out.levelCycle = crossing.augmentedLevelCycles;
    std::vector<Vector3>& level = out.levelCycle.points;
    const int pl = crossing.pointPositionInLevelCycleVector;
    level[pl] = TranslatePoint(ownVerticalType ? 1.0 : -1.0, effectScale, level[pl], crossing.pointNormal);
    levelSources[pl] = {};
    // The first and the last point are one point of the closed polygon.
    if (pl == 0) level.back() = level.front();
    if (pl == int(level.size()) - 1) level.front() = level.back();
    out.verticalCycle = VerticalLoopPolygon(loop, arcsReachingLevel, levelArc, nullptr, -1, out.verticalCycleSources);
  } else {
    Polygon pushedArc = crossing.augmentedArc;
    Vector3& moved = pushedArc.points[pos];
    moved = TranslatePoint(loop.pathType != 0 ? -1.0 : 1.0, effectScale, moved, crossing.pointNormal);
    out.verticalCycle =
        VerticalLoopPolygon(loop, arcsReachingLevel, levelArc, &pushedArc, pos, out.verticalCycleSources);
    out.levelCycle = crossing.levelCycle;
  }
  // The polygon is closed: its last point stands for its first.
  if (levelSources.size() != out.levelCycle.points.size() || crossing.levelCyclePath < 0)
    levelSources.clear();
  else if (!levelSources.empty())
    levelSources.back() = levelSources.front();
  return out;
}

Polygon NonOverlappedLevelCycleAndArc::VerticalLoopPolygon(const ReebLoop& loop,
                                                           const std::vector<bool>& arcsReachingLevel, int levelArc,
                                                           const Polygon* levelArcPath, int commonPoint,
                                                           std::vector<PointSource>& sources) const {
  Polygon polygon;
  std::vector<Vector3>& out = polygon.points;
  for (int t = 0; t < ArcCount(loop); ++t) {
    const int a = loop.arcs[t];
    const Polygon& q = arcOnMesh_[a];
    if (!arcsReachingLevel[t]) {
      if (!q.points.empty()) {
        const int node = NodeIndexOnPath(arcs_[a], loop.nodes[t], int(q.points.size()));
        out.push_back(q.points[node]);
        if (chordPathsFrom_ >= 0)
          sources.push_back({chordPathsFrom_ + a, node == 0 ? 0 : 1});
        else
          sources.push_back({a, node});
      }
      continue;
    }
    const bool pushedArc = a == levelArc && levelArcPath != nullptr;
    const Polygon& path = pushedArc ? *levelArcPath : q;
    const std::size_t first = sources.size();
    AppendAlongArc(path, RunsUp(loop, arcs_, t), true, out);
    AppendSourcesAlongArc(a, int(path.points.size()), RunsUp(loop, arcs_, t), true, sources);
    if (pushedArc) {
      // The path with the common point inserted at commonPoint.
      for (std::size_t k = first; k < sources.size(); ++k) {
        PointSource& source = sources[k];
        if (source.index == commonPoint)
          source = {};
        else if (source.index > commonPoint)
          --source.index;
      }
    }
  }
  ClosePolygon(polygon);
  CloseSources(sources);
  return polygon;
}

Vector3 NonOverlappedLevelCycleAndArc::NeighbourAcrossArcEnd(const ReebLoop& loop,
                                                             const std::vector<bool>& arcsReachingLevel,
                                                             int levelArcPosition, int x) const {
  // The arc the loop takes at x before or after the level arc; the first
  // arc when the loop does not run along the level arc.
  int t = 0;
  if (levelArcPosition >= 0)
    t = loop.nodes[levelArcPosition] == x ? PreviousPosition(loop, levelArcPosition)
                                          : NextPosition(loop, levelArcPosition);
  const SimplifiedArc& arc = arcs_[loop.arcs[t]];
  const std::vector<Vector3>& q = arcOnMesh_[loop.arcs[t]].points;
  const int nq = int(q.size());
  // Its inner points are on the polygon when it reaches the level;
  // otherwise the polygon goes straight to its far end.
  if (arcsReachingLevel[t]) return q[NeighbourIndexOnPath(arc, x, nq)];
  return q[x == arc.lowerNode ? 0 : nq - 1];
}

std::vector<Polygon> WithChordPaths(const std::vector<Polygon>& paths) {
  std::vector<Polygon> out = paths;
  out.reserve(2 * paths.size());
  for (const Polygon& path : paths) {
    Polygon chord;
    if (!path.points.empty()) chord.points = {path.points.front(), path.points.back()};
    out.push_back(std::move(chord));
  }
  return out;
}

}  // namespace loomik
