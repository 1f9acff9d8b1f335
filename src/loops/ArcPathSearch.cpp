#include "loops/ArcPathSearch.h"

#include <deque>
#include <string>

#include "common/FatalError.h"
#include "mesh/MeshNavigation.h"
#include "reeb/StraightTwins.h"

namespace loomik {
namespace {

/// Breadth-first search over the edges whose crossings belong to the arc,
/// from the queued start edges (at low) until an edge lies in a triangle at
/// high; returns the point types of the route.
std::vector<PointType> SearchFromStartEdges(const trovReebGraph& graph, const SimplifiedReebGraphArc& arc,
                                            bool special, std::deque<int> queue) {
  const Surface& mesh = *graph.meshData;
  const int low = arc.nCriticalNode0, high = arc.nCriticalNode1, label = arc.edgeLabel;
  if (queue.empty()) throw FatalError({" Q is empty , can not continue"}, kExitInternal);

  // parents: -2 not reached, -1 an edge at low (a start edge), else the edge
  // from which the search reached it.
  constexpr int kUnreached = -2, kStart = -1;
  std::vector<int> parents(mesh.vecEdge.size(), kUnreached);
  for (int e : mesh.vecVertex[low].adjEdges) parents[e] = kStart;

  auto touchesHigh = [&](int e) {
    for (int t : mesh.vecEdge[e].AdjTri)
      if (t >= 0 && mesh.OppositeVertex(t, e) == high) return true;
    return false;
  };
  int last = kUnreached;
  while (!queue.empty()) {
    const int f = queue.front();
    queue.pop_front();
    if (touchesHigh(f)) {
      last = f;
      break;
    }
    for (int t : mesh.vecEdge[f].AdjTri) {
      if (t < 0) continue;
      const _SimpleMeshTriangle& tri = mesh.vecTriangle[t];
      for (int e : {tri.e01, tri.e02, tri.e12}) {
        const _SimpleMeshEdge& edge = mesh.vecEdge[e];
        if (parents[e] != kUnreached || HasEnd(edge, low)) continue;
        const bool v0Below = graph.IsBelow(edge.v0, edge.v1);
        const int lower = v0Below ? edge.v0 : edge.v1, upper = v0Below ? edge.v1 : edge.v0;
        if (!graph.IsBelow(low, upper) || !graph.IsBelow(lower, high)) continue;
        if (!graph.map_levelset_on_edge_to_this_reeb_arc(label, lower, upper, e, special)) continue;
        parents[e] = f;
        queue.push_back(e);
      }
    }
  }
  // A route built from whatever edge came last would not reach high.
  if (last == kUnreached)
    throw FatalError({"ARC PATH NOT FOUND : no route from vertex " + std::to_string(low) + " reaches vertex " +
                          std::to_string(high) + " on arc " + std::to_string(label - 1)},
                     kExitInternal);

  std::vector<PointType> types{{high, 0}};
  for (int e = last; parents[e] != kStart; e = parents[e]) types.emplace_back(e, 1);
  types.emplace_back(low, 0);
  return types;
}

}  // namespace

ArcPathTypes TraceArcPath(const trovReebGraph& graph, int arc) {
  const Surface& mesh = *graph.meshData;
  const SimplifiedReebGraphArc& simplified = graph.pVecSimplifiedArc[arc];
  const int low = simplified.nCriticalNode0, high = simplified.nCriticalNode1;

  // Of two straight twins, each searches from its own side of low.
  ArcPathTypes result;
  result.special = IsStraightArc(graph, simplified);
  const std::vector<int> twinSide = StraightTwinSideEdges(graph, simplified);
  if (!twinSide.empty()) {
    result.types = SearchFromStartEdges(graph, simplified, true, {twinSide.begin(), twinSide.end()});
    return result;
  }

  const auto [edge, hasEdge] = mesh.EdgeIndex(low, high);
  if (hasEdge &&
      (result.special || graph.map_levelset_on_edge_to_this_reeb_arc(arc + 1, low, high, edge, false))) {
    result.types = {{high, 0}, {low, 0}};
    result.special = false;
    return result;
  }
  result.types = construct_path_on_mesh_for_reeb_arc_by_crossing_mesh_edges(graph, simplified, result.special);
  return result;
}

std::vector<PointType> construct_path_on_mesh_for_reeb_arc_by_crossing_mesh_edges(
    const trovReebGraph& graph, const SimplifiedReebGraphArc& inSimplifiedArc, bool special) {
  const Surface& mesh = *graph.meshData;
  const std::vector<int>& map = graph.vecVertexMappingToSimplifiedReebArc;
  const int low = inSimplifiedArc.nCriticalNode0, high = inSimplifiedArc.nCriticalNode1;
  const int label = inSimplifiedArc.edgeLabel;
  std::deque<int> starts;
  for (int e : mesh.vecVertex[low].adjEdges) {
    const int o = OtherEnd(mesh.vecEdge[e], low);
    if (!graph.IsBelow(low, o)) continue;
    const bool owned = graph.IsBelow(o, high) ? map[o] == label
                                              : graph.map_levelset_on_edge_to_this_reeb_arc(label, low, o, e, special);
    if (owned) starts.push_back(e);
  }
  return SearchFromStartEdges(graph, inSimplifiedArc, special, std::move(starts));
}

}  // namespace loomik
