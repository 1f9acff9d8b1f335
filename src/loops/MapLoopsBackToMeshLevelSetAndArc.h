#pragma once

// Walks along mesh edges that follow a polyline on the surface on one side.
// The polyline is given by its point types: points inside mesh edges, and
// for an arc path the two critical vertices at its ends. Two consecutive
// crossed edges lie in one triangle (w, o, x), the walk standing on w; the
// polyline separates o from both w and x, so where the polyline leaves the
// ring of triangles around w the walk steps from w to x along the triangle's
// third edge, and stays on w's side.

#include <vector>

#include "mesh/Surface.h"

namespace loomik {

/// A walk along mesh edges: edges[k] joins vertices[k] and vertices[k + 1].
struct EdgeWalk {
  std::vector<int> vertices;
  std::vector<int> edges;
};

/// Where a walk along the arcs of a vertical loop stands, and on which side
/// of the loop it runs.
struct ArcWalkState {
  int currentVertex = -1;      ///< the vertex the walk stands on
  int refEdge = -1;                    ///< a mesh edge through that vertex
  int orientationTriangle = -1;  ///< a triangle holding refEdge, on the walk's side
};

/// The walking steps, on one mesh.
class MapLoopsBackToMeshLevelSetAndArc {
 public:
  explicit MapLoopsBackToMeshLevelSetAndArc(const Surface& mesh) : mesh_(mesh) {}

  /// The edge from fromVertex to toVertex in the triangle on edge oppositeEdge
  /// that has fromVertex as a corner (fromVertex faces oppositeEdge there,
  /// toVertex is an end of it).
  /// Throws FatalError (status 6) when there is no such triangle or edge.
  int FindEdgeConnectingTwoVertices(int fromVertex, int toVertex, int oppositeEdge) const;

  /// The closed walk beside a closed level-set polygon given by its point
  /// types (the last repeating the first), starting at the first point's
  /// vertex or the v0 of its edge. Throws FatalError (status 2) when a point
  /// of the polygon is a mesh vertex.
  EdgeWalk ComputeLevelCycle(const std::vector<PointType>& levelCyclePointType) const;

  /// Appends to `walk` the walk along an arc path from its first point type
  /// (the upper critical vertex, where the walk stands) to its last (the
  /// lower one), first stepping to init, an end of the first crossed edge on
  /// the walk's side (for a path of two points: the lower vertex). Updates the
  /// state to stand on the lower vertex. Throws FatalError: status 6 when an
  /// inner point of the path is a vertex, status 1 when the walk reaches the
  /// lower vertex before its last step.
  void WalkAlongArcForward(int sideVertex, ArcWalkState& state,
                                            const std::vector<PointType>& arcPointType, EdgeWalk& walk) const;
  /// The same from the last point type (the lower vertex) up to the first.
  void WalkAlongArcBackward(int sideVertex, ArcWalkState& state,
                                                   const std::vector<PointType>& arcPointType,
                                                   EdgeWalk& walk) const;

  /// Turns the state round its vertex, across refEdge from triangle to
  /// triangle, until the triangle holds init or L; init becomes L when only L
  /// is there. The walk keeps to its side of the loop where one arc meets the
  /// next. Throws FatalError (status 6) when no triangle round the vertex
  /// holds either.
  void TurnTowardsNextArc(int& init, int L, ArcWalkState& state) const;

  /// True when every edge k joins vertices k and k + 1 (in either direction)
  /// and there is one edge fewer than vertices; a single vertex is valid.
  bool VerifyingEmbeddedPath(const std::vector<int>& vertices, const std::vector<int>& edges) const;

 private:
  /// The arc walk on point types listed in walking order.
  void WalkAlongArc(int init, ArcWalkState& state, const std::vector<PointType>& types, EdgeWalk& walk) const;

  const Surface& mesh_;
};

}  // namespace loomik
