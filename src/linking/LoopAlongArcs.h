#pragma once

// A vertical loop drawn along the paths of its arcs.
//
// Every arc path runs from the vertex of the arc's upper node (first point)
// down to the vertex of its lower node (last point). A loop lists its arcs in
// order with the node each starts from (nodes[t] for arc position t);
// it runs up an arc when it starts from the arc's lower node. Reeb node ids
// are vertex ids, so nodes and path vertices compare directly.

#include <cstdlib>
#include <utility>
#include <vector>

#include "mesh/Surface.h"
#include "reeb/ReebGraphElements.h"

namespace loomik {

/// Number of arc positions of a loop.
inline int ArcCount(const ReebLoop& loop) { return int(loop.arcs.size()); }

/// The arc position before t, cyclically.
inline int PreviousPosition(const ReebLoop& loop, int t) { return t == 0 ? ArcCount(loop) - 1 : t - 1; }

/// The arc position after t, cyclically.
inline int NextPosition(const ReebLoop& loop, int t) { return t + 1 == ArcCount(loop) ? 0 : t + 1; }

/// Whether the loop runs up its arc at position t.
inline bool RunsUp(const ReebLoop& loop, const std::vector<SimplifiedArc>& arcs, int t) {
  return loop.nodes[t] == arcs[loop.arcs[t]].lowerNode;
}

/// Index of the path point that is node `node` of `arc`, for a path of n
/// points: the last point at the lower node, else the first.
inline int NodeIndexOnPath(const SimplifiedArc& arc, int node, int n) {
  return node == arc.lowerNode ? n - 1 : 0;
}

/// Index of the path point next to node `node` of `arc`, for a path of n
/// points.
inline int NeighbourIndexOnPath(const SimplifiedArc& arc, int node, int n) {
  return node == arc.lowerNode ? n - 2 : 1;
}

/// Appends the points of `path` in the loop's direction (up when `upward`),
/// from its start point (only when withStart) to the point before its end.
/// A path of fewer than two points adds nothing.
inline void AppendAlongArc(const Polygon& path, bool upward, bool withStart, std::vector<Vector3>& out) {
  const std::vector<Vector3>& q = path.points;
  const int n = int(q.size());
  if (n < 2) return;
  const int skip = withStart ? 0 : 1;
  if (upward) {
    for (int k = n - 1 - skip; k >= 1; --k) out.push_back(q[k]);
  } else {
    for (int k = skip; k <= n - 2; ++k) out.push_back(q[k]);
  }
}

/// Where a point of a polygon comes from: point `index` of path `path` of
/// the path set the polygon is drawn along, or no path (path < 0), as for a
/// point pushed off the surface.
struct PointSource {
  int path = -1;
  int index = -1;
};

/// The sources of the points AppendAlongArc appends for path number
/// `pathId` of n points.
inline void AppendSourcesAlongArc(int pathId, int n, bool upward, bool withStart, std::vector<PointSource>& out) {
  if (n < 2) return;
  const int skip = withStart ? 0 : 1;
  if (upward) {
    for (int k = n - 1 - skip; k >= 1; --k) out.push_back({pathId, k});
  } else {
    for (int k = skip; k <= n - 2; ++k) out.push_back({pathId, k});
  }
}

/// One piece of a polygon drawn along a path set: points from … to of path
/// `path` (backwards when to < from), or, where path < 0, the one point
/// `point` of its own (a point with no source, as a detour point).
struct PolygonPiece {
  int path = -1;
  int from = -1, to = -1;
  Vector3 point;
};

/// A closed polygon as its pieces in order; it closes from the last point of
/// its last piece back to the first point of its first.
using PiecedPolygon = std::vector<PolygonPiece>;

/// The piece of the points AppendAlongArc appends for path number `pathId`
/// of n points, if any.
inline void AppendPieceAlongArc(int pathId, int n, bool upward, bool withStart, PiecedPolygon& out) {
  if (n < 2) return;
  const int skip = withStart ? 0 : 1;
  if (upward && n - 1 - skip >= 1) out.push_back({pathId, n - 1 - skip, 1, {}});
  if (!upward && skip <= n - 2) out.push_back({pathId, skip, n - 2, {}});
}

/// The points of a pieced polygon drawn along `paths`, closed (the first
/// point again at the end), with the source of every point.
inline std::pair<Polygon, std::vector<PointSource>> PolygonOfPieces(const PiecedPolygon& pieces,
                                                                    const std::vector<Polygon>& paths) {
  std::pair<Polygon, std::vector<PointSource>> out;
  std::vector<Vector3>& points = out.first.points;
  std::vector<PointSource>& sources = out.second;
  for (const PolygonPiece& piece : pieces) {
    if (piece.path < 0) {
      points.push_back(piece.point);
      sources.emplace_back();
      continue;
    }
    const std::vector<Vector3>& q = paths[piece.path].points;
    const int step = piece.to < piece.from ? -1 : 1;
    for (int k = piece.from;; k += step) {
      points.push_back(q[k]);
      sources.push_back({piece.path, k});
      if (k == piece.to) break;
    }
  }
  if (!points.empty()) {
    points.push_back(points.front());
    sources.push_back(sources.front());
  }
  return out;
}

/// Number of points of the closed polygon PolygonOfPieces gives.
inline std::size_t PointCount(const PiecedPolygon& pieces) {
  std::size_t n = 0;
  for (const PolygonPiece& piece : pieces)
    n += piece.path < 0 ? 1 : std::size_t(std::abs(piece.to - piece.from)) + 1;
  return n == 0 ? 0 : n + 1;
}

/// Closes a polygon: appends its first point again (nothing when empty).
inline void ClosePolygon(Polygon& polygon) {
  if (!polygon.points.empty()) polygon.points.push_back(polygon.points.front());
}

/// Closes the sources of a polygon as ClosePolygon closes its points.
inline void CloseSources(std::vector<PointSource>& sources) {
  if (!sources.empty()) sources.push_back(sources.front());
}

}  // namespace loomik
