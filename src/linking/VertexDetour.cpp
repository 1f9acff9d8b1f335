/*
 * Builds replacement points for a path that runs through a mesh vertex, so that it passes around
 * the vertex instead. The two public walks add points in travel order, from the arriving self
 * neighbour to the leaving one. When both neighbours lie on one edge or in one triangle, two
 * points suffice; otherwise a start state is chosen and WalkSpokes turns around the vertex
 * triangle by triangle, placing a point on each spoke it crosses. Points are lifted to the side
 * given by dir where the other loop's neighbours lie in the way. A walk that cannot reach its end
 * throws.
 */
#include "linking/VertexDetour.h"

#include <cmath>
#include <string>

#include "common/FatalError.h"
#include "linking/SurfaceNormals.h"
#include "mesh/MeshNavigation.h"

namespace loomik {
namespace {

/// Whether vertex x is an obj vertex: a neighbour of the other loop that is a
/// vertex, reached from the critical vertex along a spoke.
bool IsObjVertex(const DetourNeighbours& nb, int x) {
  // The IsVertex tests must come first: type.id is an edge index for a neighbour on an edge, and
  // could equal x by chance.
  return (nb.objEdge.IsVertex() && nb.objEdge.type.id == x) ||
         (nb.objPreEdge.IsVertex() && nb.objPreEdge.type.id == x);
}

/// Whether the other loop touches edge e with a neighbour: a point inside e,
/// or a vertex at one of its ends.
bool ObjTouches(const MeshEdge& edge, int e, const PathNeighbour& obj) {
  return obj.OnEdge() ? obj.type.id == e : HasEnd(edge, obj.type.id);
}

// Used where the mesh or the neighbours do not fit the walk; arriving and leaving by the same
// vertex exits with kExitVertexDetour instead.
[[noreturn]] void ThrowDetourError(const std::string& message) { throw FatalError({message}, kExitInternal); }

}  // namespace

VertexDetour::VertexDetour(const Surface& mesh, const std::vector<Polygon>& selfPaths,
                           const std::vector<Polygon>& objPaths, const EdgeIntersections& edgeArcPoints)
    : mesh_(mesh), selfPaths_(selfPaths), objPaths_(objPaths), edgeIntersectArcs_(edgeArcPoints) {}

// Both self neighbours must be points on edges opposite critNode, since their ids are used as edge
// indices without a test.
void VertexDetour::WalkAroundVertexToMakeIntersectionAtFace(double dir, int critNode, const DetourNeighbours& nb,
                                                            std::vector<Vector3>& detourPoints) const {
  const Vector3 c = mesh_.Position(critNode);
  const int selfEdge = nb.selfEdge.type.id, selfPreEdge = nb.selfPreEdge.type.id;
  if (selfEdge == selfPreEdge) {
    // In and out through one edge: two lifted points beside it.
    const int t = TriangleFacing(selfEdge, critNode);
    // Arriving point first, to keep the travel order. Each midpoint is lifted by its own distance
    // to the vertex: a neighbour 6 away gives a point 3 along, lifted by 3.
    for (const Vector3& p : {nb.selfPreEdge.pt, nb.selfEdge.pt}) {
      const Vector3 m = Mid(c, 0.5, p);
      detourPoints.push_back(LiftedOverTriangle(mesh_, m, Norm(c - m), dir, t));
    }
    return;
  }
  const WalkState start = StartFromArrivingEdge(dir, critNode, nb, false, detourPoints);
  WalkSpokes(dir, critNode, start, {selfEdge, false, false}, nb, detourPoints);
}

// At least one self neighbour must be a vertex: the last branch of the triangle test takes
// selfPreEdge as a vertex whenever self is on an edge.
void VertexDetour::WalkAroundVertexToFaceAtEdge(double dir, int critNode,
                                                                     const DetourNeighbours& nb,
                                                                     std::vector<Vector3>& detourPoints) const {
  const PathNeighbour &self = nb.selfEdge, &selfPre = nb.selfPreEdge;
  const int selfEdge = self.type.id, selfPreEdge = selfPre.type.id;

  // Do both self neighbours lie in one triangle with the vertex?
  bool nbSharedTriangle = false;
  if (self.IsVertex() && selfPre.IsVertex()) {
    if (selfEdge == selfPreEdge) throw FatalError({"go and come on the same edge "}, kExitVertexDetour);
    // Two vertex neighbours count as sharing a triangle when a mesh edge joins them.
    nbSharedTriangle = mesh_.EdgeIndex(selfPreEdge, selfEdge).second;
  } else if (self.IsVertex()) {
    nbSharedTriangle = mesh_.EdgeOnTriangle(SpokeTo(critNode, selfEdge), TriangleFacing(selfPreEdge, critNode));
  } else {
    nbSharedTriangle = mesh_.EdgeOnTriangle(SpokeTo(critNode, selfPreEdge), TriangleFacing(selfEdge, critNode));
  }
  if (nbSharedTriangle) {
    detourPoints.push_back(PointBeside(dir, critNode, selfPre, nb));
    detourPoints.push_back(PointBeside(dir, critNode, self, nb));
    return;
  }

  // From an arriving vertex the walk starts on its spoke, in the spoke's
  // first triangle; there is no point before the first spoke point.
  const WalkState start = [&]() -> WalkState {
    if (selfPre.OnEdge()) return StartFromArrivingEdge(dir, critNode, nb, true, detourPoints);
    const int spoke = SpokeTo(critNode, selfPreEdge);
    // WalkSpokes crosses out of the state's triangle, so the walk turns into the spoke's other
    // triangle; the order of adjTriangles thus decides the direction of the turn.
    return {mesh_.edges[spoke].adjTriangles[0], spoke, selfPreEdge};
  }();
  if (self.OnEdge()) {
    WalkSpokes(dir, critNode, start, {selfEdge, false, true}, nb, detourPoints);
  } else {
    const int terminalEdge = SpokeTo(critNode, selfEdge);
    WalkSpokes(dir, critNode, start, {terminalEdge, true, true}, nb, detourPoints);
    // The walk stops before placing a point on the terminal spoke, so that point is added here.
    detourPoints.push_back(PointTowardVertex(dir, critNode, selfEdge, nb));
  }
}

// Adds at most one point, in the triangle just entered, when a neighbour lies on its edge opposite
// the vertex. The leaving neighbour takes precedence over the other loop's, and objEdge over
// objPreEdge.
void VertexDetour::CheckIntersectionOnTriangle(double dir, int critNode, const Vector3& ptOnEdge, int reachedEdge,
                                               int activeTriangleIdx, const DetourNeighbours& nb,
                                               std::vector<Vector3>& detourPoints) const {
  auto reached = [reachedEdge](const PathNeighbour& n) { return n.OnEdge() && n.type.id == reachedEdge; };
  const bool selfEdgeReached = reached(nb.selfEdge);
  const bool objEdgeReached = reached(nb.objEdge);
  const bool objPreEdgeReached = reached(nb.objPreEdge);
  if (!selfEdgeReached && !objEdgeReached && !objPreEdgeReached) return;

  const Vector3 c = mesh_.Position(critNode);
  Vector3 F;
  double d = 0;
  if (selfEdgeReached) {
    F = Mid(c, 0.5, nb.selfEdge.pt);
    // The lift at the leaving point equals its distance from the spoke point just placed, not from
    // the vertex; LiftedOverTriangle caps it at kMaxLift.
    d = Norm(ptOnEdge - F);
  } else {
    F = Mid(c, 0.5, objEdgeReached ? nb.objEdge.pt : nb.objPreEdge.pt);
    d = Norm(c - F);
  }
  detourPoints.push_back(LiftedOverTriangle(mesh_, F, d, dir, activeTriangleIdx));
}

// Each (arc, index) pair of the edge must be valid in both path sets, since both are read with it.
// An edge without points yields its far end, so nearestPoint is set in either case.
double VertexDetour::SmallestDistance(int refVer, int eid, Vector3& nearestPoint) const {
  const Vector3 ref = mesh_.Position(refVer);
  const std::vector<std::pair<int, int>>& onEdge = edgeIntersectArcs_[eid];
  if (onEdge.empty()) {
    nearestPoint = mesh_.Position(OtherEnd(mesh_.edges[eid], refVer));
    return Norm(nearestPoint - ref);
  }
  // Negative means no candidate yet. Squared distances are compared and the root taken once:
  // candidates at 9 and 4 return 2.
  double best = -1;
  for (const auto& [arc, index] : onEdge) {
    for (const std::vector<Polygon>* paths : {&selfPaths_, &objPaths_}) {
      const Vector3& candidate = (*paths)[arc].points[index];
      const double d = SquaredNorm(candidate - ref);
      if (best < 0 || d < best) {
        best = d;
        nearestPoint = candidate;
      }
    }
  }
  return std::sqrt(best);
}

// Each round places the point of the current spoke, crosses into the next triangle, adds a point
// there if a neighbour lies on its outer edge, then stops or moves to that triangle's other spoke.
void VertexDetour::WalkSpokes(double dir, int v, WalkState state, const WalkRule& rule, const DetourNeighbours& nb,
                              std::vector<Vector3>& detourPoints) const {
  const Vector3 c = mesh_.Position(v);
  // One full turn crosses every spoke once; a walk that needs more circles
  // the vertex without meeting its leaving neighbour.
  const std::size_t fullTurn = mesh_.vertices[v].adjEdges.size();
  for (std::size_t crossed = 0;; ++crossed) {
    // Tested before a point is added: at a vertex with six spokes, six rounds may run and the
    // seventh throws.
    if (crossed == fullTurn)
      ThrowDetourError("vertex detour around vertex " + std::to_string(v) +
                       " turned once around it without reaching the leaving neighbour");
    Vector3 spokePt;
    // A spoke leading to an obj vertex is left at 0.3 of its length and lifted: by 0.3 of the
    // length (3 for a spoke of 10) or by a fixed 0.3, as the rule says. Other spokes are crossed
    // unlifted, halfway to the path point nearest the vertex, which keeps the detour inside the
    // points on that spoke.
    if (IsObjVertex(nb, state.farEnd)) {
      spokePt = rule.liftBySpokeLength
                    ? PointTowardVertex(dir, v, state.farEnd, nb)
                    : LiftedOverEdge(mesh_, Mid(c, 0.3, mesh_.Position(state.farEnd)), 0.3, dir, state.spoke);
    } else {
      Vector3 nearest;
      SmallestDistance(v, state.spoke, nearest);
      spokePt = Mid(c, 0.5, nearest);
    }
    detourPoints.push_back(spokePt);

    const int triangle = TriangleAcross(mesh_, state.spoke, state.triangle);
    // No triangle lies beyond a boundary spoke, so the turn cannot go on.
    if (triangle < 0)
      ThrowDetourError("vertex detour around vertex " + std::to_string(v) + " left the surface at edge " +
                       std::to_string(state.spoke));
    const int third = mesh_.OppositeVertex(triangle, state.spoke);
    const int reachedEdge = TriangleEdge(mesh_, triangle, state.farEnd, third);
    const int nextSpoke = TriangleEdge(mesh_, triangle, v, third);
    CheckIntersectionOnTriangle(dir, v, spokePt, reachedEdge, triangle, nb, detourPoints);
    // A leaving neighbour inside an edge is met on the outer edge, a leaving vertex on the next
    // spoke. The test follows the crossing, so the starting spoke itself never ends the walk at
    // once.
    if ((rule.stopOnSpoke ? nextSpoke : reachedEdge) == rule.stopEdge) return;
    state = {triangle, nextSpoke, third};
  }
}

// The first spoke is the one to the arriving edge's v0, so the stored order of the edge's ends
// fixes the direction of the turn.
VertexDetour::WalkState VertexDetour::StartFromArrivingEdge(double dir, int v, const DetourNeighbours& nb,
                                                            bool liftByFullDistance,
                                                            std::vector<Vector3>& detourPoints) const {
  const int selfPreEdge = nb.selfPreEdge.type.id;
  const MeshEdge& edge = mesh_.edges[selfPreEdge];
  const int triangle = TriangleFacing(selfPreEdge, v);

  const Vector3 c = mesh_.Position(v);
  Vector3 first = Mid(c, 0.5, nb.selfPreEdge.pt);
  if (ObjTouches(edge, selfPreEdge, nb.objEdge) || ObjTouches(edge, selfPreEdge, nb.objPreEdge)) {
    // For an arriving point 6 away the midpoint is 3 away; the lift is 3, or with
    // liftByFullDistance 6, which is capped at kMaxLift (5).
    const double d = liftByFullDistance ? Norm(c - nb.selfPreEdge.pt) : Norm(c - first);
    first = LiftedOverTriangle(mesh_, first, d, dir, triangle);
  }
  detourPoints.push_back(first);
  return {triangle, TriangleEdge(mesh_, triangle, v, edge.v0), edge.v0};
}

// Used when no spoke has to be crossed. A point on an edge is lifted whether or not the other loop
// is near; one toward a vertex only if that is an obj vertex.
Vector3 VertexDetour::PointBeside(double dir, int v, const PathNeighbour& neighbour, const DetourNeighbours& nb) const {
  if (neighbour.IsVertex()) return PointTowardVertex(dir, v, neighbour.type.id, nb);
  const Vector3 c = mesh_.Position(v);
  return LiftedOverTriangle(mesh_, Mid(c, 0.5, neighbour.pt), 0.5 * Norm(c - neighbour.pt), dir,
                            TriangleFacing(neighbour.type.id, v));
}

// The lift grows with the spoke until kMaxLift: length 10 gives 3, length 20 would give 6 and is
// held at 5.
Vector3 VertexDetour::PointTowardVertex(double dir, int v, int w, const DetourNeighbours& nb) const {
  const Vector3 c = mesh_.Position(v), p = mesh_.Position(w);
  const Vector3 m = Mid(c, 0.3, p);
  if (!IsObjVertex(nb, w)) return m;
  return LiftedOverEdge(mesh_, m, 0.3 * Norm(p - c), dir, SpokeTo(v, w));
}

int VertexDetour::TriangleFacing(int e, int v) const {
  const int t = TriangleWithVertex(mesh_, e, v);
  // An edge ending at v is a spoke: its triangles contain v too, but it does not face v, so it is
  // refused as well.
  if (t < 0 || HasEnd(mesh_.edges[e], v))
    ThrowDetourError("vertex detour around vertex " + std::to_string(v) + ": its neighbour on edge " +
                     std::to_string(e) + " is not in a triangle around it");
  return t;
}

int VertexDetour::SpokeTo(int v, int w) const {
  const auto [edge, found] = mesh_.EdgeIndex(v, w);
  if (!found || v == w)
    ThrowDetourError("vertex detour around vertex " + std::to_string(v) + ": no mesh edge joins it to its neighbour " +
                     std::to_string(w));
  return edge;
}

}  // namespace loomik
