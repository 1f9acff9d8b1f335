#pragma once

#include <utility>
#include <vector>

#include "mesh/Surface.h"
#include "mesh/Vector3.h"

namespace loomik {

/// Per mesh edge: (arc, point index) of every arc-path point inside the edge.
using EdgeIntersections = std::vector<std::vector<std::pair<int, int>>>;

/// A neighbour of a critical vertex on an arc path: where it lies (a mesh
/// vertex or a point inside an edge) and its position.
struct PathNeighbour {
  PointType type;
  Vector3 pt;

  bool IsVertex() const { return type.kind == PointKind::kVertex; }
  bool OnEdge() const { return type.kind == PointKind::kEdge; }
};

/// The four neighbours of the critical vertex a detour is built from.
struct DetourNeighbours {
  PathNeighbour selfEdge;     ///< on the basis loop's leaving arc (self path)
  PathNeighbour selfPreEdge;  ///< on the basis loop's arriving arc (self path)
  PathNeighbour objEdge;      ///< on the other loop's leaving arc (obj path)
  PathNeighbour objPreEdge;   ///< on the other loop's arriving arc (obj path)
};

/// The detour of a loop (the basis loop) around a critical vertex it shares
/// with another loop (the loop on mesh).
///
/// Both loops pass through the vertex; their linking number is only defined
/// once they are apart. The detour replaces the vertex in the basis loop by
/// points on the spokes around it (the edges at the vertex), from the
/// arriving neighbour point to the leaving one, turning through the
/// triangles around the vertex. Where it passes the other loop (which runs on
/// the offset paths, the "obj" paths) its points are lifted off the surface
/// along the normal, to the side dir: so the loops cross over each other
/// beside the vertex instead of meeting in it. An unlifted spoke point sits
/// halfway between the vertex and the nearest arc-path point on the spoke,
/// so it stays clear of every path.
///
/// The walk needs the leaving neighbour in the ring of triangles around the
/// vertex. A walk that turns once around the vertex without reaching it, and
/// a neighbour vertex with no edge to the critical vertex, throw FatalError
/// (status kExitInternal).
class VertexDetour {
 public:
  /// The mesh (with its triangle normals), the plain ("self") and offset
  /// ("obj") paths of all arcs, and which path points lie inside each edge.
  /// All are referenced, not copied.
  VertexDetour(const Surface& mesh, const std::vector<Polygon>& selfPaths, const std::vector<Polygon>& objPaths,
               const EdgeIntersections& edgeArcPoints);

  /// The detour around critNode when both self neighbours lie inside edges;
  /// appends it to detourPoints.
  void WalkAroundVertexToMakeIntersectionAtFace(double dir, int critNode, const DetourNeighbours& nb,
                                                std::vector<Vector3>& detourPoints) const;

  /// The detour around critNode when a self neighbour is a vertex; appends it
  /// to detourPoints. Throws FatalError ("go and come on the same edge ", status
  /// kExitVertexDetour) when both self neighbours are the same vertex.
  void WalkAroundVertexToFaceAtEdge(double dir, int critNode, const DetourNeighbours& nb,
                                                         std::vector<Vector3>& detourPoints) const;

  /// After a spoke crossing into triangle activeTriangleIdx, whose edge
  /// facing critNode is reachedEdge: appends the lifted point where a
  /// neighbour inside reachedEdge is passed (the leaving self neighbour first,
  /// then the obj neighbours), or nothing. ptOnEdge is the last spoke point.
  void CheckIntersectionOnTriangle(double dir, int critNode, const Vector3& ptOnEdge, int reachedEdge,
                                   int activeTriangleIdx, const DetourNeighbours& nb,
                                   std::vector<Vector3>& detourPoints) const;

  /// The arc-path point (plain or offset) inside edge eid nearest to vertex
  /// refVer, or the far end of the edge when none lies inside it; fills
  /// nearestPoint and returns its distance from refVer.
  double SmallestDistance(int refVer, int eid, Vector3& nearestPoint) const;

 private:
  /// Where the walk around the vertex stands: in `triangle`, about to cross
  /// `spoke`, whose far end is `farEnd`.
  struct WalkState {
    int triangle;
    int spoke;
    int farEnd;
  };
  /// When the walk stops and how it lifts a spoke point beside an obj vertex.
  struct WalkRule {
    int stopEdge;            ///< the edge or spoke that ends the walk
    bool stopOnSpoke;        ///< stop when the next spoke is stopEdge (else the reached edge)
    bool liftBySpokeLength;  ///< lift by 0.3 * spoke length (else by 0.3)
  };

  /// Crosses spokes from `state` until the rule stops the walk, appending one
  /// point per spoke and the lifted points of CheckIntersectionOnTriangle.
  void WalkSpokes(double dir, int v, WalkState state, const WalkRule& rule, const DetourNeighbours& nb,
                  std::vector<Vector3>& detourPoints) const;
  /// Appends the first point beside the arriving edge neighbour (lifted by
  /// liftDistance when an obj neighbour touches that edge) and returns where
  /// the walk starts: toward v0 of the arriving edge.
  WalkState StartFromArrivingEdge(double dir, int v, const DetourNeighbours& nb, bool liftByFullDistance,
                                  std::vector<Vector3>& detourPoints) const;
  /// The point beside a neighbour, for a detour that needs no walk.
  Vector3 PointBeside(double dir, int v, const PathNeighbour& neighbour, const DetourNeighbours& nb) const;
  /// mid(c, 0.3, w) for a neighbour vertex w of v, lifted over their edge by
  /// 0.3 |w - c| when w is an obj vertex.
  Vector3 PointTowardVertex(double dir, int v, int w, const DetourNeighbours& nb) const;
  /// The triangle on edge e around vertex v; throws when e does not face v.
  int TriangleFacing(int e, int v) const;
  /// The edge joining v and its neighbour w; throws when there is none.
  int SpokeTo(int v, int w) const;

  const Surface& mesh_;
  const std::vector<Polygon>& selfPaths_;
  const std::vector<Polygon>& objPaths_;
  const EdgeIntersections& edgeIntersectArcs_;
};

}  // namespace loomik
