/*
 * Turns a polyline, given by the mesh edges it crosses, into a walk along mesh edges that keeps to
 * one side of it. Level-set cycles and arc walks share StepBesideCrossing, which looks at two
 * consecutive crossed edges and moves only when the current vertex is not an end of the second.
 * Arc walks chain through ArcWalkState: each one leaves the vertex it reached together with an
 * edge and a triangle there, and TurnTowardsNextArc rotates that pair until the next arc's first
 * step can start from it. A step with no matching triangle or edge throws instead of leaving a
 * gap.
 */
#include "loops/MapLoopsBackToMeshLevelSetAndArc.h"

#include <string>

#include "common/FatalError.h"
#include "mesh/MeshNavigation.h"

namespace loomik {
namespace {

bool IsEdgePoint(const PointType& type) { return type.kind == PointKind::kEdge; }

[[noreturn]] void VertexOnLevelCycle() {
  throw FatalError({"error in levelset mapping, exist an vertex?"}, kExitLoopBasis);
}

[[noreturn]] void VertexInsideArc() {
  throw FatalError({"vertex except critical points on the arc ?"}, kExitInternal);
}

/// One step of a walk beside a polyline that crosses edge pe and then edge
/// ce, the walk standing on w, an end of pe: nothing when w is an end of ce
/// too, else a step to the end of ce that pe does not have.
void StepBesideCrossing(const MapLoopsBackToMeshLevelSetAndArc& walker, const Surface& mesh, int pe, int ce, int& w,
                        EdgeWalk& walk) {
  const MeshEdge& crossed = mesh.edges[ce];
  if (HasEnd(crossed, w)) return;
  // With pe = (3, 7), w = 3 and ce = (7, 9), the shared end is 7, so x is 9 and the step runs
  // along edge 3-9 of triangle (3, 7, 9).
  const int x = OtherEnd(crossed, OtherEnd(mesh.edges[pe], w));
  walk.vertices.push_back(x);
  walk.edges.push_back(walker.FindEdgeConnectingTwoVertices(w, x, ce));
  w = x;
}

}  // namespace

int MapLoopsBackToMeshLevelSetAndArc::FindEdgeConnectingTwoVertices(int fromVertex, int toVertex,
                                                                     int oppositeEdge) const {
  // An inner edge borders two triangles, and the corner fromVertex picks the right one. A missing
  // triangle is carried on as edge -1, so both failures end in the same error.
  const int t = TriangleWithVertex(mesh_, oppositeEdge, fromVertex);
  const int edge = t < 0 ? -1 : TriangleEdge(mesh_, t, fromVertex, toVertex);
  if (edge < 0)
    throw FatalError({"ERROR: a loop walk steps between two vertices that share no triangle on its edge"},
                     kExitInternal);
  return edge;
}

EdgeWalk MapLoopsBackToMeshLevelSetAndArc::ComputeLevelCycle(const std::vector<PointType>& T) const {
  EdgeWalk walk;
  if (T.empty()) return walk;
  const int n = int(T.size());
  // Starting at v0 fixes the side of the polygon the walk runs on; first is kept so that the walk
  // can be closed there.
  int w = IsEdgePoint(T[0]) ? mesh_.edges[T[0].id].v0 : T[0].id;
  const int first = w;
  walk.vertices.push_back(w);
  // Starts at 1 because w is already an end of the first crossed edge, and stops before the last
  // point, which repeats the first and serves as the closing edge below.
  for (int k = 1; k + 1 < n; ++k) {
    if (!IsEdgePoint(T[k])) VertexOnLevelCycle();
    if (HasEnd(mesh_.edges[T[k].id], w)) continue;
    if (!IsEdgePoint(T[k - 1])) VertexOnLevelCycle();
    StepBesideCrossing(*this, mesh_, T[k - 1].id, T[k].id, w, walk);
  }
  const PointType& closing = T[n - 1];
  if (!IsEdgePoint(closing)) VertexOnLevelCycle();
  // No closing step is needed when the walk never left its start or has come back to it. Otherwise
  // w is either the other end of the first crossed edge, which then joins the two itself, or the
  // corner facing that edge.
  if (w != first) {
    walk.edges.push_back(HasEnd(mesh_.edges[closing.id], w)
                             ? closing.id
                             : FindEdgeConnectingTwoVertices(w, first, closing.id));
    walk.vertices.push_back(first);
  }
  return walk;
}

void MapLoopsBackToMeshLevelSetAndArc::WalkAlongArc(int init, ArcWalkState& state,
                                                    const std::vector<PointType>& T, EdgeWalk& walk) const {
  int& w = state.currentVertex;
  const int n = int(T.size());
  // A path of two points crosses no edge that could identify a triangle, so the orientation
  // triangle must already hold both w and init.
  if (n == 2) {
    // The arc is the mesh edge (w, init), in the orientation triangle.
    const MeshTriangle& tri = mesh_.triangles[state.orientationTriangle];
    // Corners 4, 9 and 12 with w = 4 and init = 9 leave 12. Edge 9-12 then becomes refEdge,
    // because refEdge must pass through the new current vertex; the triangle stays the same.
    const int third = tri.v0 + tri.v1 + tri.v2 - w - init;
    walk.vertices.push_back(init);
    walk.edges.push_back(TriangleEdge(mesh_, state.orientationTriangle, w, init));
    w = init;
    const int side = TriangleEdge(mesh_, state.orientationTriangle, init, third);
    if (side >= 0) state.refEdge = side;
    return;
  }

  if (!IsEdgePoint(T[1])) VertexInsideArc();
  walk.vertices.push_back(init);
  walk.edges.push_back(FindEdgeConnectingTwoVertices(w, init, T[1].id));
  w = init;
  // The step to init already stands on an end of T[1], so the pairs start with T[1] and T[2]; the
  // last entry is the critical vertex and is not crossed.
  for (int k = 2; k + 1 < n; ++k) {
    if (!IsEdgePoint(T[k])) VertexInsideArc();
    StepBesideCrossing(*this, mesh_, T[k - 1].id, T[k].id, w, walk);
  }

  const int end = T[n - 1].id, lastCrossed = T[n - 2].id;
  if (end == w) throw FatalError({"the one before downforking pt is a vertex ?"}, kExitArcWalk);
  // Here end is the corner facing the last crossed edge and w is an end of that edge, so end goes
  // in as the from vertex although the walk runs from w to end.
  const int closing = FindEdgeConnectingTwoVertices(end, w, lastCrossed);
  walk.vertices.push_back(end);
  walk.edges.push_back(closing);
  // This triangle also holds the closing edge, so the state again pairs an edge through the
  // current vertex with a triangle on it, as the next turn requires.
  state.orientationTriangle = TriangleWithVertex(mesh_, lastCrossed, end);
  state.refEdge = closing;
  w = end;
}

void MapLoopsBackToMeshLevelSetAndArc::WalkAlongArcForward(int sideVertex,
                                                                            ArcWalkState& state,
                                                                            const std::vector<PointType>& arcPointType,
                                                                            EdgeWalk& walk) const {
  WalkAlongArc(sideVertex, state, arcPointType, walk);
}

// Reversing a copy of the types puts the lower vertex, where the walk stands, first, so the same
// stepping code serves both directions.
void MapLoopsBackToMeshLevelSetAndArc::WalkAlongArcBackward(
    int sideVertex, ArcWalkState& state, const std::vector<PointType>& arcPointType,
    EdgeWalk& walk) const {
  WalkAlongArc(sideVertex, state, {arcPointType.rbegin(), arcPointType.rend()}, walk);
}

void MapLoopsBackToMeshLevelSetAndArc::TurnTowardsNextArc(int& init, int L, ArcWalkState& state) const {
  const int w = state.currentVertex;
  // A full turn crosses every edge round w once; more steps would only
  // repeat the ring.
  const std::size_t ring = mesh_.vertices[w].adjEdges.size();
  auto holds = [&](int v) { return HasCorner(mesh_.triangles[state.orientationTriangle], v); };
  for (std::size_t steps = 0; !holds(init) && !holds(L); ++steps) {
    // The result is negative both when the ring's steps are used up and when there is no triangle
    // across refEdge, so either case throws instead of looping on.
    const int next = steps < ring ? TriangleAcross(mesh_, state.refEdge, state.orientationTriangle) : -1;
    if (next < 0)
      throw FatalError({"ARC WALK STUCK : no triangle round vertex " + std::to_string(w) + " holds vertex " +
                        std::to_string(init) + " or vertex " + std::to_string(L)},
                       kExitInternal);
    const MeshTriangle& tri = mesh_.triangles[next];
    // Two edges of the triangle meet at w. After crossing w-a into (w, a, b), w-b is the next to
    // cross; keeping w-a would swing straight back.
    for (int e : {tri.e01, tri.e02, tri.e12}) {
      if (e != state.refEdge && HasEnd(mesh_.edges[e], w)) {
        state.refEdge = e;
        break;
      }
    }
    state.orientationTriangle = next;
  }
  // init wins when the triangle holds both vertices; the caller sees the switch to L through the
  // reference.
  if (!holds(init)) init = L;
}

bool MapLoopsBackToMeshLevelSetAndArc::VerifyingEmbeddedPath(const std::vector<int>& vertices,
                                                             const std::vector<int>& edges) const {
  // The size test must come first, since the loop reads vertices[k + 1] for every edge k.
  if (vertices.empty() || edges.size() + 1 != vertices.size()) return false;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    if (edges[k] < 0 || edges[k] >= int(mesh_.edges.size())) return false;
    const MeshEdge& edge = mesh_.edges[edges[k]];
    const int a = vertices[k], b = vertices[k + 1];
    if (!((edge.v0 == a && edge.v1 == b) || (edge.v0 == b && edge.v1 == a))) return false;
  }
  return true;
}

}  // namespace loomik
