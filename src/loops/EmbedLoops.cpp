#include "loops/EmbedLoops.h"

#include <string>
#include <utility>
#include <vector>

#include "common/FatalError.h"
#include "loops/MapLoopsBackToMeshLevelSetAndArc.h"
#include "mesh/MeshNavigation.h"

namespace loomik {
namespace {

const std::vector<PointType>& PathTypes(const ArcPathsOnMesh& paths, int arc) {
  const std::vector<PointType>& types = paths.arcPathPointTypes[arc];
  if (types.size() < 2)
    throw FatalError({"NO PATH ON ARC " + std::to_string(arc) + " of a vertical loop"}, kExitInternal);
  return types;
}

/// The side the walk of a vertical loop starts on: the triangle at the base
/// next to the first arc's path, and an edge of it through the base.
ArcWalkState InitialSide(const Surface& mesh, const MapLoopsBackToMeshLevelSetAndArc& walker, int base,
                         const SimplifiedArc& arc, const std::vector<PointType>& T) {
  ArcWalkState state;
  state.currentVertex = base;
  if (T.size() == 2) {
    const int edge = mesh.EdgeIndex(T[0].id, T[1].id).first;
    state.orientationTriangle = mesh.edges[edge].adjTriangles[0];
    const int x = mesh.OppositeVertex(state.orientationTriangle, edge);
    state.refEdge = walker.FindEdgeConnectingTwoVertices(x, base, edge);
  } else {
    const int e = base == arc.lowerNode ? T[T.size() - 2].id : T[1].id;
    state.orientationTriangle = TriangleWithVertex(mesh, e, base);
    state.refEdge = walker.FindEdgeConnectingTwoVertices(base, mesh.edges[e].v0, e);
  }
  return state;
}

EdgeWalk EmbedVerticalLoop(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                           const MapLoopsBackToMeshLevelSetAndArc& walker, const ReebLoop& loop) {
  const Surface& mesh = *graph.surface;
  const std::vector<int>& N = loop.nodes;
  const std::vector<int>& A = loop.arcs;
  EdgeWalk walk;
  walk.vertices.push_back(N[0]);
  ArcWalkState state = InitialSide(mesh, walker, N[0], basis.simplifiedArcs[A[0]], PathTypes(paths, A[0]));

  for (std::size_t j = 0; j < A.size(); ++j) {
    const std::vector<PointType>& T = PathTypes(paths, A[j]);
    const std::size_t n = T.size();
    // The loop climbs the arc from its lower node or descends from its upper
    // one; the walk steps first to an end of the crossed edge next to where
    // it stands (for a one-edge arc, to the arc's other end).
    const bool climbs = N[j] == basis.simplifiedArcs[A[j]].lowerNode;
    int init, L;
    if (n == 2) {
      init = L = climbs ? T[0].id : T[n - 1].id;
    } else {
      const MeshEdge& first = mesh.edges[climbs ? T[n - 2].id : T[1].id];
      init = first.v0;
      L = first.v1;
    }
    walker.TurnTowardsNextArc(init, L, state);
    if (climbs)
      walker.WalkAlongArcBackward(init, state, T, walk);
    else
      walker.WalkAlongArcForward(init, state, T, walk);
  }
  return walk;
}

}  // namespace

EmbeddedLoops EmbedLoopsAsWalks(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                                std::ostream& console) {
  const std::size_t g = basis.verticalLoops.size();
  const MapLoopsBackToMeshLevelSetAndArc walker(*graph.surface);
  EmbeddedLoops loops;
  loops.horizontalLoopVertices.resize(g);
  loops.horizontalLoopEdges.resize(g);
  loops.verticalLoopVertices.resize(g);
  loops.verticalLoopEdges.resize(g);

  for (std::size_t i = 0; i < g; ++i) {
    EdgeWalk walk = walker.ComputeLevelCycle(paths.levelSetPointTypes[i]);
    if (!walker.VerifyingEmbeddedPath(walk.vertices, walk.edges)) console << "NON-VALID H cycle" << i << std::endl;
    loops.horizontalLoopVertices[i] = std::move(walk.vertices);
    loops.horizontalLoopEdges[i] = std::move(walk.edges);
  }
  for (std::size_t i = 0; i < g; ++i) {
    EdgeWalk walk = EmbedVerticalLoop(graph, basis, paths, walker, basis.verticalLoops[i]);
    if (!walker.VerifyingEmbeddedPath(walk.vertices, walk.edges)) console << "NON-VALID V cycle " << i << std::endl;
    loops.verticalLoopVertices[i] = std::move(walk.vertices);
    loops.verticalLoopEdges[i] = std::move(walk.edges);
  }
  return loops;
}

}  // namespace loomik
