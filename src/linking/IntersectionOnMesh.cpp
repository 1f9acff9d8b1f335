#include "linking/IntersectionOnMesh.h"

#include <array>
#include <cmath>

#include "common/FatalError.h"
#include "mesh/MeshNavigation.h"

namespace loomik {
namespace {

/// Two points closer than this (squared distance) are the same point.
constexpr double kSameEdgePointSquared = 1e-12;

bool Close(const Vector3& p, const Vector3& q) { return norm2(p - q) < kSameEdgePointSquared; }

/// The end point code seen from the other direction of the step.
int Reversed(int code) { return code == 0 ? 0 : 3 - code; }

using CaseMethod = void (IntersectionOnMeshComputation::*)(const PointType&, const PointType&,
                                                           const PointType&, const PointType&,
                                                           const Vector3*, const Vector3*,
                                                           const Vector3*, const Vector3*);

/// One dispatch entry: the case method and which of the caller's points
/// (0 = A, 1 = B, 2 = C, 3 = D) it gets in each argument position. Vertex
/// points come first within a step, and the step with more vertex points
/// first.
struct Dispatch {
  CaseMethod method;
  std::array<int, 4> order;
};

using M = IntersectionOnMeshComputation;

/// Indexed by the edge-point mask: bit 0 for A, 1 for B, 2 for C, 3 for D.
const std::array<Dispatch, 16> kDispatch = {{
    {&M::A_vertex_B_vertex_C_vertex_D_vertex, {0, 1, 2, 3}},  // none
    {&M::A_vertex_B_vertex_C_vertex_D_edge, {2, 3, 1, 0}},    // A
    {&M::A_vertex_B_vertex_C_vertex_D_edge, {2, 3, 0, 1}},    // B
    {&M::A_vertex_B_vertex_C_edge_D_edge, {2, 3, 0, 1}},      // A, B
    {&M::A_vertex_B_vertex_C_vertex_D_edge, {0, 1, 3, 2}},    // C
    {&M::A_vertex_B_edge_C_vertex_D_edge, {1, 0, 3, 2}},      // A, C
    {&M::A_vertex_B_edge_C_vertex_D_edge, {0, 1, 3, 2}},      // B, C
    {&M::A_vertex_B_edge_C_edge_D_edge, {3, 2, 0, 1}},        // all but D
    {&M::A_vertex_B_vertex_C_vertex_D_edge, {0, 1, 2, 3}},    // D
    {&M::A_vertex_B_edge_C_vertex_D_edge, {1, 0, 2, 3}},      // A, D
    {&M::A_vertex_B_edge_C_vertex_D_edge, {0, 1, 2, 3}},      // B, D
    {&M::A_vertex_B_edge_C_edge_D_edge, {2, 3, 0, 1}},        // all but C
    {&M::A_vertex_B_vertex_C_edge_D_edge, {0, 1, 2, 3}},      // C, D
    {&M::A_vertex_B_edge_C_edge_D_edge, {1, 0, 2, 3}},        // all but B
    {&M::A_vertex_B_edge_C_edge_D_edge, {0, 1, 2, 3}},        // all but A
    {&M::A_edge_B_edge_C_edge_D_edge, {0, 1, 2, 3}},          // all four
}};

}  // namespace

void IntersectionOnMeshComputation::InitFourPoints(const PointType& in_A_type,
                                                   const PointType& in_B_type,
                                                   const PointType& in_C_type,
                                                   const PointType& in_D_type,
                                                   const Vector3* in_A_ptr,
                                                   const Vector3* in_B_ptr,
                                                   const Vector3* in_C_ptr,
                                                   const Vector3* in_D_ptr) {
  pt_A_type = in_A_type;
  pt_B_type = in_B_type;
  pt_C_type = in_C_type;
  pt_D_type = in_D_type;
  A_ptr = in_A_ptr;
  B_ptr = in_B_ptr;
  C_ptr = in_C_ptr;
  D_ptr = in_D_ptr;
}

void IntersectionOnMeshComputation::ComputeIntersection() {
  Clear();
  const std::array<const PointType*, 4> types = {&pt_A_type, &pt_B_type, &pt_C_type, &pt_D_type};
  const std::array<const Vector3*, 4> points = {A_ptr, B_ptr, C_ptr, D_ptr};
  int mask = 0;
  for (int i = 0; i < 4; ++i) {
    const int kind = types[i]->second;
    if (kind != 0 && kind != 1) return;  // only vertex and edge points can be steps' ends
    mask |= kind << i;
  }
  const Dispatch& call = kDispatch[mask];
  const std::array<int, 4>& o = call.order;
  (this->*call.method)(*types[o[0]], *types[o[1]], *types[o[2]], *types[o[3]], points[o[0]],
                       points[o[1]], points[o[2]], points[o[3]]);

  // Each step of the call is one of the caller's steps, maybe walked the
  // other way; give each code back to the caller's step and direction.
  const int codes[2] = {AB_is_intersection, CD_is_intersection};
  for (int step = 0; step < 2; ++step) {
    const int first = o[2 * step];
    const int code = (first == 0 || first == 2) ? codes[step] : Reversed(codes[step]);
    (first < 2 ? AB_is_intersection : CD_is_intersection) = code;
  }
}

void IntersectionOnMeshComputation::A_vertex_B_vertex_C_vertex_D_vertex(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3* pA, const Vector3* pB, const Vector3*, const Vector3*) {
  if (A.first == C.first || A.first == D.first)
    Hit(pA, {A.first, 0}, 1, A.first == C.first ? 1 : 2);
  else if (B.first == C.first || B.first == D.first)
    Hit(pB, {B.first, 0}, 2, B.first == C.first ? 1 : 2);
}

void IntersectionOnMeshComputation::A_vertex_B_vertex_C_vertex_D_edge(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3*, const Vector3*, const Vector3* pC, const Vector3* pD) {
  if (C.first == A.first || C.first == B.first) {
    Hit(pC, {C.first, 0}, C.first == A.first ? 1 : 2, 1);
    return;
  }
  const int e = EdgeJoining(A.first, B.first);
  if (e == D.first) Hit(pD, {e, 1}, 0, 2);
}

void IntersectionOnMeshComputation::A_vertex_B_vertex_C_edge_D_edge(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3*, const Vector3*, const Vector3* pC, const Vector3* pD) {
  const int e = EdgeJoining(A.first, B.first);
  if (e == C.first)
    Hit(pC, {e, 1}, 0, 1);
  else if (e == D.first)
    Hit(pD, {e, 1}, 0, 2);
}

void IntersectionOnMeshComputation::A_vertex_B_edge_C_vertex_D_edge(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3* pA, const Vector3* pB, const Vector3* pC, const Vector3* pD) {
  const int tri_ab = TriangleWithVertex(*inMeshPtr, B.first, A.first);
  const int tri_cd = TriangleWithVertex(*inMeshPtr, D.first, C.first);
  if (A.first == C.first) {
    Hit(pC, {A.first, 0}, 1, 1);
  } else if (B.first == D.first) {
    if (Close(*pB, *pD)) Hit(pB, {B.first, 1}, 2, 2);
  } else if (tri_ab >= 0 && tri_ab == tri_cd) {
    CrossInTriangle(tri_ab, pA, pB, pC, pD);
  }
}

void IntersectionOnMeshComputation::A_vertex_B_edge_C_edge_D_edge(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3* pA, const Vector3* pB, const Vector3* pC, const Vector3* pD) {
  const int tri_ab = TriangleWithVertex(*inMeshPtr, B.first, A.first);
  const int tri_cd = TriangleWithEdge(*inMeshPtr, D.first, C.first);
  if (HitAtEdgePointOfCD(pB, B.first, 2, pC, pD)) return;
  if (tri_ab < 0 || tri_ab != tri_cd) return;

  // CD cuts off corner P of the triangle. AB runs from corner A to the
  // opposite side, so it crosses CD when A is that corner, or else when B
  // lies nearer to P than CD's end on B's edge.
  const int P = SharedVertex(inMeshPtr->edges[C.first], inMeshPtr->edges[D.first]);
  bool cross = true;
  if (P != A.first) {
    const Vector3& endOnEdgeOfB = B.first == C.first ? *pC : *pD;
    cross = SquaredDistanceToVertex(endOnEdgeOfB, P) > SquaredDistanceToVertex(*pB, P);
  }
  if (cross) CrossInTriangle(tri_ab, pA, pB, pC, pD);
}

void IntersectionOnMeshComputation::A_edge_B_edge_C_edge_D_edge(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3* pA, const Vector3* pB, const Vector3* pC, const Vector3* pD) {
  const int tri_ab = TriangleWithEdge(*inMeshPtr, B.first, A.first);
  const int tri_cd = TriangleWithEdge(*inMeshPtr, D.first, C.first);
  if (HitAtEdgePointOfCD(pA, A.first, 1, pC, pD) || HitAtEdgePointOfCD(pB, B.first, 2, pC, pD))
    return;
  if (tri_ab < 0 || tri_ab != tri_cd) return;

  // Both steps cut off a corner of the triangle; compare the distances of
  // their ends from AB's corner along the edges they share.
  const int Pab = SharedVertex(inMeshPtr->edges[A.first], inMeshPtr->edges[B.first]), Pcd = SharedVertex(inMeshPtr->edges[C.first], inMeshPtr->edges[D.first]);
  const double a = SquaredDistanceToVertex(*pA, Pab), b = SquaredDistanceToVertex(*pB, Pab);
  const double c = SquaredDistanceToVertex(*pC, Pab), d = SquaredDistanceToVertex(*pD, Pab);
  bool cross = false;
  if (Pab == Pcd) {
    // The same corner: the cuts cross when their ends interleave.
    if (A.first == C.first)
      cross = (a < c && b > d) || (a > c && d > b);
    else
      cross = (a < d && b > c) || (a > d && c > b);
  } else if (A.first == C.first) {
    cross = a > c;
  } else if (A.first == D.first) {
    cross = a > d;
  } else if (B.first == C.first) {
    cross = b > c;
  } else {
    cross = b > d;
  }
  if (cross) CrossInTriangle(tri_ab, pA, pB, pC, pD);
}

void IntersectionOnMeshComputation::A_Pair_3D_Line_Intersection(const Vector3* A, const Vector3* B,
                                                                 const Vector3* C,
                                                                 const Vector3* D) {
  const Vector3 ab = *B - *A, cd = *D - *C, ca = *C - *A;
  const Vector3 n = ab ^ cd;
  if (norm2(n) != 0) {
    // Divide by the largest component of the normal; earlier ones win ties.
    int k = 0;
    if (std::fabs(n[1]) > std::fabs(n[0])) k = 1;
    if (std::fabs(n[2]) > std::fabs(n[0]) && std::fabs(n[2]) > std::fabs(n[1])) k = 2;
    const double t = (ca ^ cd)[k] / n[k];
    if (t >= 0 && t <= 1) {
      bIntersection = true;
      resIntersection = *A + t * ab;
      return;
    }
  }
  throw FatalError({"ERROR IN 3D LINES INTERSECTION COMPUTATION"}, kExitGeometry);
}

void IntersectionOnMeshComputation::Hit(const Vector3* p, const PointType& where, int abCode,
                                        int cdCode) {
  bIntersection = true;
  resIntersection = *p;
  intersect_pt_type = where;
  AB_is_intersection = abCode;
  CD_is_intersection = cdCode;
}

bool IntersectionOnMeshComputation::HitAtEdgePointOfCD(const Vector3* p, int edge, int abCode,
                                                       const Vector3* pC, const Vector3* pD) {
  const bool atC = Close(*p, *pC);
  if (!atC && !Close(*p, *pD)) return false;
  Hit(p, {edge, 1}, abCode, atC ? 1 : 2);
  return true;
}

void IntersectionOnMeshComputation::CrossInTriangle(int tri, const Vector3* pA, const Vector3* pB,
                                                    const Vector3* pC, const Vector3* pD) {
  A_Pair_3D_Line_Intersection(pA, pB, pC, pD);
  intersect_pt_type = {tri, 2};
  AB_is_intersection = 0;
  CD_is_intersection = 0;
}

int IntersectionOnMeshComputation::EdgeJoining(int a, int b) const {
  const auto [edge, found] = inMeshPtr->EdgeIndex(a, b);
  if (!found) throw FatalError({"AB is not an edge "}, kExitInternal);
  return edge;
}

double IntersectionOnMeshComputation::SquaredDistanceToVertex(const Vector3& p, int v) const {
  return norm2(p - inMeshPtr->Position(v));
}

}  // namespace loomik
