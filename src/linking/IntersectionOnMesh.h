#pragma once

#include <utility>

#include "mesh/Surface.h"
#include "mesh/Vector3.h"

namespace loomik {

/// Meeting point of two short steps on the mesh surface.
///
/// Each step joins two consecutive points of a polygon on the surface; every
/// point has a type: (v, 0) is mesh vertex v, (e, 1) a point inside mesh
/// edge e. Two steps can only meet at a shared end point, on a shared edge or
/// inside a triangle crossed by both, so the test is combinatorial first and
/// uses the positions only to order points along an edge or to intersect two
/// lines inside one triangle.
///
/// Use: Clear(), InitFourPoints(...), ComputeIntersection(), then read
/// bIntersection, resIntersection, intersect_pt_type, AB_is_intersection and
/// CD_is_intersection. One object serves any number of queries.
class IntersectionOnMeshComputation {
 public:
  using PointType = loomik::PointType;

  PointType pt_A_type{0, 0}, pt_B_type{0, 0}, pt_C_type{0, 0}, pt_D_type{0, 0};
  const Surface* inMeshPtr = nullptr;      ///< the mesh (not owned)
  const Vector3* A_ptr = nullptr;          ///< the four points (not owned)
  const Vector3* B_ptr = nullptr;
  const Vector3* C_ptr = nullptr;
  const Vector3* D_ptr = nullptr;
  Vector3 resIntersection;     ///< the meeting point, when bIntersection
  bool bIntersection = false;  ///< the two steps meet
  /// Where the meeting point lies: (v, 0) vertex, (e, 1) inside edge e,
  /// (t, 2) inside triangle t.
  PointType intersect_pt_type{0, 0};
  int AB_is_intersection = 0;  ///< 0 inside AB, 1 it is A, 2 it is B
  int CD_is_intersection = 0;  ///< 0 inside CD, 1 it is C, 2 it is D

  /// Sets the mesh the point types refer to.
  void InitMeshPtr(const Surface* in) { inMeshPtr = in; }

  /// Forgets the last result (the point and its type keep their values).
  void Clear() {
    bIntersection = false;
    AB_is_intersection = 0;
    CD_is_intersection = 0;
  }

  /// Sets the steps AB and CD: the four point types and positions. The
  /// positions are not copied and must outlive ComputeIntersection().
  void InitFourPoints(const PointType& in_A_type, const PointType& in_B_type,
                      const PointType& in_C_type, const PointType& in_D_type,
                      const Vector3* in_A_ptr, const Vector3* in_B_ptr, const Vector3* in_C_ptr,
                      const Vector3* in_D_ptr);

  /// Fills the result fields for AB and CD. Point types other than vertex
  /// and edge points give no meeting point. Throws FatalError ("AB is not an
  /// edge ", status 6) when two vertex points that must form a mesh edge do
  /// not, and as A_Pair_3D_Line_Intersection does.
  void ComputeIntersection();

  /// Meeting point of the coplanar lines AB and CD, which must lie on AB:
  /// sets bIntersection and resIntersection. Throws FatalError ("ERROR IN 3D
  /// LINES INTERSECTION COMPUTATION", status 9) for parallel lines or a
  /// meeting point outside AB.
  void A_Pair_3D_Line_Intersection(const Vector3* A, const Vector3* B, const Vector3* C,
                                   const Vector3* D);

  // The case methods: each handles one arrangement of vertex (v) and edge (e)
  // points, named in its own argument order, and writes the result fields
  // with the end point codes for that order.

  /// A, B, C, D all vertices: the steps meet at a shared vertex.
  void A_vertex_B_vertex_C_vertex_D_vertex(const PointType& A, const PointType& B,
                                           const PointType& C, const PointType& D,
                                           const Vector3* pA, const Vector3* pB,
                                           const Vector3* pC, const Vector3* pD);
  /// D inside an edge: C is an end of AB, or D lies inside the edge AB.
  void A_vertex_B_vertex_C_vertex_D_edge(const PointType& A, const PointType& B,
                                         const PointType& C, const PointType& D,
                                         const Vector3* pA, const Vector3* pB, const Vector3* pC,
                                         const Vector3* pD);
  /// C and D inside edges: one of them lies inside the edge AB.
  void A_vertex_B_vertex_C_edge_D_edge(const PointType& A, const PointType& B,
                                       const PointType& C, const PointType& D, const Vector3* pA,
                                       const Vector3* pB, const Vector3* pC, const Vector3* pD);
  /// B and D inside edges: a shared vertex A = C, a shared edge point B = D,
  /// or a crossing inside the triangle both steps run through.
  void A_vertex_B_edge_C_vertex_D_edge(const PointType& A, const PointType& B,
                                       const PointType& C, const PointType& D, const Vector3* pA,
                                       const Vector3* pB, const Vector3* pC, const Vector3* pD);
  /// B, C and D inside edges: B is C or D, or AB crosses the corner cut CD
  /// inside their common triangle.
  void A_vertex_B_edge_C_edge_D_edge(const PointType& A, const PointType& B, const PointType& C,
                                     const PointType& D, const Vector3* pA, const Vector3* pB,
                                     const Vector3* pC, const Vector3* pD);
  /// All four inside edges: a shared edge point, or two corner cuts of one
  /// triangle whose ends interleave.
  void A_edge_B_edge_C_edge_D_edge(const PointType& A, const PointType& B, const PointType& C,
                                   const PointType& D, const Vector3* pA, const Vector3* pB,
                                   const Vector3* pC, const Vector3* pD);

 private:
  /// Records a meeting at point p of type `where` with the two end codes.
  void Hit(const Vector3* p, const PointType& where, int abCode, int cdCode);
  /// Records a meeting at p, an end point of AB inside `edge` with code
  /// abCode, when p is the same point as C or D; returns whether it did.
  bool HitAtEdgePointOfCD(const Vector3* p, int edge, int abCode, const Vector3* pC,
                          const Vector3* pD);
  /// Records the crossing of AB and CD inside triangle tri, at their
  /// meeting point on AB (inside both steps).
  void CrossInTriangle(int tri, const Vector3* pA, const Vector3* pB, const Vector3* pC,
                       const Vector3* pD);
  /// The edge joining vertices a and b; throws when there is none.
  int EdgeJoining(int a, int b) const;
  /// Squared distance from p to the position of mesh vertex v.
  double SquaredDistanceToVertex(const Vector3& p, int v) const;
};

}  // namespace loomik
