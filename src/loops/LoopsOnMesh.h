#pragma once

// What the loops-on-the-mesh stage hands on: the simplified arcs that the
// vertical loops use drawn as paths on the surface, one horizontal (level-set)
// loop per vertical loop, and every loop embedded as a closed walk along mesh
// edges. The linking stage reads the paths and level sets; the shortening
// starts from the walks. Index conventions: arc k is simplified arc k of the
// Reeb graph (label k + 1); loop i is vertical loop i and horizontal loop i.

#include <utility>
#include <vector>

#include "mesh/Surface.h"

namespace loomik {

/// Paths of the simplified arcs, the horizontal loops, and the separated
/// copies of the paths (TraceArcPaths).
struct ArcPathsOnMesh {
  /// Per arc: polyline from its upper critical vertex down to its lower one,
  /// through points inside mesh edges; empty for arcs no vertical loop uses.
  std::vector<Polygon> arcPaths;
  std::vector<std::vector<PointType>> arcPathPointTypes;
  /// Per arc: a second polyline beside the path, same ends, same point count.
  std::vector<Polygon> offsetArcPaths;
  std::vector<std::vector<PointType>> offsetArcPathPointTypes;
  /// Per mesh edge: (arc, point index in that arc's path) of every path point
  /// lying inside the edge.
  std::vector<std::vector<std::pair<int, int>>> edgeArcPoints;
  /// Per vertical loop i: the closed level-set polygon of horizontal loop i,
  /// its point types, and the simplified arc it was cut on.
  std::vector<Polygon> levelSets;
  std::vector<std::vector<PointType>> levelSetPointTypes;
  std::vector<int> levelSetArcs;
  /// Copies of the two path arrays with the points sharing a mesh edge spread
  /// evenly along it.
  std::vector<Polygon> separatedArcPaths;
  std::vector<Polygon> separatedOffsetArcPaths;
};

/// Every loop as a closed walk along mesh edges (EmbedLoopsAsWalks):
/// per loop its vertices (the last repeats the first) and the edges between
/// them (edge k joins vertex k and vertex k + 1).
struct EmbeddedLoops {
  std::vector<std::vector<int>> verticalLoopVertices;
  std::vector<std::vector<int>> verticalLoopEdges;
  std::vector<std::vector<int>> horizontalLoopVertices;
  std::vector<std::vector<int>> horizontalLoopEdges;
};

}  // namespace loomik
