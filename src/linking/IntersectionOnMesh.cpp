#include "linking/IntersectionOnMesh.h"

#include <array>
#include <cmath>

#include "common/FatalError.h"
#include "mesh/MeshNavigation.h"

namespace loomik {
namespace {

/// Two points closer than this (squared distance) are the same point.
constexpr double kSameEdgePointSquared = 1e-12;

bool Close(const Vector3& p, const Vector3& q) { return SquaredNorm(p - q) < kSameEdgePointSquared; }

/// The end point code seen from the other direction of the step.
int Reversed(int code) { return code == 0 ? 0 : 3 - code; }

/// One query: the case methods write the meeting into `result`, with the
/// end codes of the order they were called in.
class MeetingSearch {
 public:
  explicit MeetingSearch(const Surface& mesh) : mesh_(mesh) {}

  StepMeeting result;

  // The case methods: each handles one arrangement of vertex (v) and edge (e)
  // points, named in its own argument order, and writes the result fields
  // with the end point codes for that order.

  /// A, B, C, D all vertices: the steps meet at a shared vertex.
  void VertexVertexVertexVertex(const PointType& A, const PointType& B,
                                           const PointType& C, const PointType& D,
                                           const Vector3* positionA, const Vector3* positionB,
                                           const Vector3* positionC, const Vector3* positionD);
  /// D inside an edge: C is an end of AB, or D lies inside the edge AB.
  void VertexVertexVertexEdge(const PointType& A, const PointType& B,
                                         const PointType& C, const PointType& D,
                                         const Vector3* positionA, const Vector3* positionB, const Vector3* positionC,
                                         const Vector3* positionD);
  /// C and D inside edges: one of them lies inside the edge AB.
  void VertexVertexEdgeEdge(const PointType& A, const PointType& B,
                                       const PointType& C, const PointType& D, const Vector3* positionA,
                                       const Vector3* positionB, const Vector3* positionC, const Vector3* positionD);
  /// B and D inside edges: a shared vertex A = C, a shared edge point B = D,
  /// or a crossing inside the triangle both steps run through.
  void VertexEdgeVertexEdge(const PointType& A, const PointType& B,
                                       const PointType& C, const PointType& D, const Vector3* positionA,
                                       const Vector3* positionB, const Vector3* positionC, const Vector3* positionD);
  /// B, C and D inside edges: B is C or D, or AB crosses the corner cut CD
  /// inside their common triangle.
  void VertexEdgeEdgeEdge(const PointType& A, const PointType& B, const PointType& C,
                                     const PointType& D, const Vector3* positionA, const Vector3* positionB,
                                     const Vector3* positionC, const Vector3* positionD);
  /// All four inside edges: a shared edge point, or two corner cuts of one
  /// triangle whose ends interleave.
  void EdgeEdgeEdgeEdge(const PointType& A, const PointType& B, const PointType& C,
                                   const PointType& D, const Vector3* positionA, const Vector3* positionB,
                                   const Vector3* positionC, const Vector3* positionD);

 private:
  const Surface& mesh_;

  /// Records a meeting at point p of type `where` with the two end codes.
  void Hit(const Vector3* p, const PointType& where, int abCode, int cdCode);
  /// Records a meeting at p, an end point of AB inside `edge` with code
  /// abCode, when p is the same point as C or D; returns whether it did.
  bool HitAtEdgePointOfCD(const Vector3* p, int edge, int abCode, const Vector3* positionC,
                          const Vector3* positionD);
  /// Records the crossing of AB and CD inside triangle tri, at their
  /// meeting point on AB (inside both steps).
  void CrossInTriangle(int tri, const Vector3* positionA, const Vector3* positionB, const Vector3* positionC,
                       const Vector3* positionD);
  /// The edge joining vertices a and b; throws when there is none.
  int EdgeJoining(int a, int b) const;
  /// Squared distance from p to the position of mesh vertex v.
  double SquaredDistanceToVertex(const Vector3& p, int v) const;
};


using CaseMethod = void (MeetingSearch::*)(const PointType&, const PointType&,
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

using M = MeetingSearch;

/// Indexed by the edge-point mask: bit 0 for A, 1 for B, 2 for C, 3 for D.
const std::array<Dispatch, 16> kDispatch = {{
    {&M::VertexVertexVertexVertex, {0, 1, 2, 3}},  // none
    {&M::VertexVertexVertexEdge, {2, 3, 1, 0}},    // A
    {&M::VertexVertexVertexEdge, {2, 3, 0, 1}},    // B
    {&M::VertexVertexEdgeEdge, {2, 3, 0, 1}},      // A, B
    {&M::VertexVertexVertexEdge, {0, 1, 3, 2}},    // C
    {&M::VertexEdgeVertexEdge, {1, 0, 3, 2}},      // A, C
    {&M::VertexEdgeVertexEdge, {0, 1, 3, 2}},      // B, C
    {&M::VertexEdgeEdgeEdge, {3, 2, 0, 1}},        // all but D
    {&M::VertexVertexVertexEdge, {0, 1, 2, 3}},    // D
    {&M::VertexEdgeVertexEdge, {1, 0, 2, 3}},      // A, D
    {&M::VertexEdgeVertexEdge, {0, 1, 2, 3}},      // B, D
    {&M::VertexEdgeEdgeEdge, {2, 3, 0, 1}},        // all but C
    {&M::VertexVertexEdgeEdge, {0, 1, 2, 3}},      // C, D
    {&M::VertexEdgeEdgeEdge, {1, 0, 2, 3}},        // all but B
    {&M::VertexEdgeEdgeEdge, {0, 1, 2, 3}},        // all but A
    {&M::EdgeEdgeEdgeEdge, {0, 1, 2, 3}},          // all four
}};

}  // namespace

void MeetingSearch::VertexVertexVertexVertex(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3* positionA, const Vector3* positionB, const Vector3*, const Vector3*) {
  if (A.id == C.id || A.id == D.id)
    Hit(positionA, {A.id, PointKind::kVertex}, 1, A.id == C.id ? 1 : 2);
  else if (B.id == C.id || B.id == D.id)
    Hit(positionB, {B.id, PointKind::kVertex}, 2, B.id == C.id ? 1 : 2);
}

void MeetingSearch::VertexVertexVertexEdge(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3*, const Vector3*, const Vector3* positionC, const Vector3* positionD) {
  if (C.id == A.id || C.id == B.id) {
    Hit(positionC, {C.id, PointKind::kVertex}, C.id == A.id ? 1 : 2, 1);
    return;
  }
  const int e = EdgeJoining(A.id, B.id);
  if (e == D.id) Hit(positionD, {e, PointKind::kEdge}, 0, 2);
}

void MeetingSearch::VertexVertexEdgeEdge(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3*, const Vector3*, const Vector3* positionC, const Vector3* positionD) {
  const int e = EdgeJoining(A.id, B.id);
  if (e == C.id)
    Hit(positionC, {e, PointKind::kEdge}, 0, 1);
  else if (e == D.id)
    Hit(positionD, {e, PointKind::kEdge}, 0, 2);
}

void MeetingSearch::VertexEdgeVertexEdge(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3* positionA, const Vector3* positionB, const Vector3* positionC, const Vector3* positionD) {
  const int abTriangle = TriangleWithVertex(mesh_, B.id, A.id);
  const int cdTriangle = TriangleWithVertex(mesh_, D.id, C.id);
  if (A.id == C.id) {
    Hit(positionC, {A.id, PointKind::kVertex}, 1, 1);
  } else if (B.id == D.id) {
    if (Close(*positionB, *positionD)) Hit(positionB, {B.id, PointKind::kEdge}, 2, 2);
  } else if (abTriangle >= 0 && abTriangle == cdTriangle) {
    CrossInTriangle(abTriangle, positionA, positionB, positionC, positionD);
  }
}

void MeetingSearch::VertexEdgeEdgeEdge(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3* positionA, const Vector3* positionB, const Vector3* positionC, const Vector3* positionD) {
  const int abTriangle = TriangleWithVertex(mesh_, B.id, A.id);
  const int cdTriangle = TriangleWithEdge(mesh_, D.id, C.id);
  if (HitAtEdgePointOfCD(positionB, B.id, 2, positionC, positionD)) return;
  if (abTriangle < 0 || abTriangle != cdTriangle) return;

  // CD cuts off corner P of the triangle. AB runs from corner A to the
  // opposite side, so it crosses CD when A is that corner, or else when B
  // lies nearer to P than CD's end on B's edge.
  const int P = SharedVertex(mesh_.edges[C.id], mesh_.edges[D.id]);
  bool cross = true;
  if (P != A.id) {
    const Vector3& endOnEdgeOfB = B.id == C.id ? *positionC : *positionD;
    cross = SquaredDistanceToVertex(endOnEdgeOfB, P) > SquaredDistanceToVertex(*positionB, P);
  }
  if (cross) CrossInTriangle(abTriangle, positionA, positionB, positionC, positionD);
}

void MeetingSearch::EdgeEdgeEdgeEdge(
    const PointType& A, const PointType& B, const PointType& C, const PointType& D,
    const Vector3* positionA, const Vector3* positionB, const Vector3* positionC, const Vector3* positionD) {
  const int abTriangle = TriangleWithEdge(mesh_, B.id, A.id);
  const int cdTriangle = TriangleWithEdge(mesh_, D.id, C.id);
  if (HitAtEdgePointOfCD(positionA, A.id, 1, positionC, positionD) ||
      HitAtEdgePointOfCD(positionB, B.id, 2, positionC, positionD))
    return;
  if (abTriangle < 0 || abTriangle != cdTriangle) return;

  // Both steps cut off a corner of the triangle; compare the distances of
  // their ends from AB's corner along the edges they share.
  const int abCorner = SharedVertex(mesh_.edges[A.id], mesh_.edges[B.id]);
  const int cdCorner = SharedVertex(mesh_.edges[C.id], mesh_.edges[D.id]);
  const double a = SquaredDistanceToVertex(*positionA, abCorner), b = SquaredDistanceToVertex(*positionB, abCorner);
  const double c = SquaredDistanceToVertex(*positionC, abCorner), d = SquaredDistanceToVertex(*positionD, abCorner);
  bool cross = false;
  if (abCorner == cdCorner) {
    // The same corner: the cuts cross when their ends interleave.
    if (A.id == C.id)
      cross = (a < c && b > d) || (a > c && d > b);
    else
      cross = (a < d && b > c) || (a > d && c > b);
  } else if (A.id == C.id) {
    cross = a > c;
  } else if (A.id == D.id) {
    cross = a > d;
  } else if (B.id == C.id) {
    cross = b > c;
  } else {
    cross = b > d;
  }
  if (cross) CrossInTriangle(abTriangle, positionA, positionB, positionC, positionD);
}

Vector3 LineMeetingOnSegment(const Vector3& A, const Vector3& B, const Vector3& C, const Vector3& D) {
  const Vector3 ab = B - A, cd = D - C, ca = C - A;
  const Vector3 n = ab ^ cd;
  if (SquaredNorm(n) != 0) {
    // Divide by the largest component of the normal; earlier ones win ties.
    int k = 0;
    if (std::fabs(n[1]) > std::fabs(n[0])) k = 1;
    if (std::fabs(n[2]) > std::fabs(n[0]) && std::fabs(n[2]) > std::fabs(n[1])) k = 2;
    const double t = (ca ^ cd)[k] / n[k];
    if (t >= 0 && t <= 1) return A + t * ab;
  }
  throw FatalError({"ERROR IN 3D LINES INTERSECTION COMPUTATION"}, kExitGeometry);
}

void MeetingSearch::Hit(const Vector3* p, const PointType& where, int abCode,
                                        int cdCode) {
  result = {true, *p, where, abCode, cdCode};
}

bool MeetingSearch::HitAtEdgePointOfCD(const Vector3* p, int edge, int abCode,
                                                       const Vector3* positionC, const Vector3* positionD) {
  const bool atC = Close(*p, *positionC);
  if (!atC && !Close(*p, *positionD)) return false;
  Hit(p, {edge, PointKind::kEdge}, abCode, atC ? 1 : 2);
  return true;
}

void MeetingSearch::CrossInTriangle(int tri, const Vector3* positionA, const Vector3* positionB,
                                                    const Vector3* positionC, const Vector3* positionD) {
  result = {true, LineMeetingOnSegment(*positionA, *positionB, *positionC, *positionD),
            {tri, PointKind::kTriangle}, 0, 0};
}

int MeetingSearch::EdgeJoining(int a, int b) const {
  const auto [edge, found] = mesh_.EdgeIndex(a, b);
  if (!found) throw FatalError({"AB is not an edge "}, kExitInternal);
  return edge;
}

double MeetingSearch::SquaredDistanceToVertex(const Vector3& p, int v) const {
  return SquaredNorm(p - mesh_.Position(v));
}

StepMeeting MeetingOfSteps(const Surface& mesh, const StepOnSurface& ab, const StepOnSurface& cd) {
  MeetingSearch search(mesh);
  const std::array<const PointType*, 4> types = {&ab.fromType, &ab.toType, &cd.fromType, &cd.toType};
  const std::array<const Vector3*, 4> points = {&ab.from, &ab.to, &cd.from, &cd.to};
  int mask = 0;
  for (int i = 0; i < 4; ++i) {
    const PointKind kind = types[i]->kind;
    if (kind == PointKind::kTriangle) return {};  // only vertex and edge points can be steps' ends
    mask |= (kind == PointKind::kEdge ? 1 : 0) << i;
  }
  const Dispatch& call = kDispatch[mask];
  const std::array<int, 4>& o = call.order;
  (search.*call.method)(*types[o[0]], *types[o[1]], *types[o[2]], *types[o[3]], points[o[0]], points[o[1]],
                        points[o[2]], points[o[3]]);

  // Each step of the call is one of the caller's steps, maybe walked the
  // other way; give each code back to the caller's step and direction.
  StepMeeting meeting = search.result;
  const int codes[2] = {meeting.abEnd, meeting.cdEnd};
  for (int step = 0; step < 2; ++step) {
    const int first = o[2 * step];
    const int code = (first == 0 || first == 2) ? codes[step] : Reversed(codes[step]);
    (first < 2 ? meeting.abEnd : meeting.cdEnd) = code;
  }
  return meeting;
}

}  // namespace loomik
