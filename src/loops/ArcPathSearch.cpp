/*
 * Finds the route of a simplified arc across the mesh as a list of point types. TraceArcPath tries
 * three ways in order: a straight twin searches from the edges on its own side, an arc whose end
 * vertices are joined by an edge it owns takes that edge, and the rest go through
 * TracePathAcrossEdges, which picks the start edges. Both searches end in SearchFromStartEdges,
 * which works from the lower vertex towards the upper one and reads the route back through parent
 * links.
 */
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
std::vector<PointType> SearchFromStartEdges(const ReebGraph& graph, const LoopBasis& basis, const SimplifiedArc& arc, bool special,
                                            std::deque<int> queue) {
  const Surface& mesh = *graph.surface;
  const int low = arc.lowerNode, high = arc.upperNode, label = arc.label;
  if (queue.empty()) throw FatalError({" Q is empty , can not continue"}, kExitInternal);

  // parents: -2 not reached, -1 an edge at low (a start edge), else the edge
  // from which the search reached it.
  constexpr int kUnreached = -2, kStart = -1;
  std::vector<int> parents(mesh.edges.size(), kUnreached);
  // All edges at low are marked, queued or not, so the walk back along the parents stops at
  // whichever start edge it meets.
  for (int e : mesh.vertices[low].adjEdges) parents[e] = kStart;

  auto touchesHigh = [&](int e) {
    for (int t : mesh.edges[e].adjTriangles)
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
    for (int t : mesh.edges[f].adjTriangles) {
      if (t < 0) continue;
      const MeshTriangle& tri = mesh.triangles[t];
      for (int e : {tri.e01, tri.e02, tri.e12}) {
        const MeshEdge& edge = mesh.edges[e];
        if (parents[e] != kUnreached || HasEnd(edge, low)) continue;
        const bool v0Below = graph.IsBelow(edge.v0, edge.v1);
        const int lower = v0Below ? edge.v0 : edge.v1, upper = v0Below ? edge.v1 : edge.v0;
        // Keeps edges whose height span overlaps the arc's: with low at 2 and high at 5, an edge
        // from 1 to 3 passes, while one from 0 to 1 or from 6 to 7 does not.
        if (!graph.IsBelow(low, upper) || !graph.IsBelow(lower, high)) continue;
        if (!LevelSetCrossingOnArc(graph, basis, label, lower, upper, e, special)) continue;
        // Marked when queued, so an edge enters the queue once and keeps the parent that reached
        // it first.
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

  std::vector<PointType> types{{high, PointKind::kVertex}};
  // With last = 7, parents[7] = 4 and parents[4] a start edge, the list becomes high, 7, 4, low. A
  // start edge that itself faces high leaves just high and low.
  for (int e = last; parents[e] != kStart; e = parents[e]) types.emplace_back(e, PointKind::kEdge);
  types.emplace_back(low, PointKind::kVertex);
  return types;
}

}  // namespace

ArcPathTypes TraceArcPath(const ReebGraph& graph, const LoopBasis& basis, int arc) {
  const Surface& mesh = *graph.surface;
  const SimplifiedArc& simplified = basis.simplifiedArcs[arc];
  const int low = simplified.lowerNode, high = simplified.upperNode;

  // Of two straight twins, each searches from its own side of low.
  ArcPathTypes result;
  result.special = IsStraightArc(graph, basis, simplified);
  const std::vector<int> twinSide = StraightTwinSideEdges(graph, basis, simplified);
  // Twins are settled before the edge test below, which accepts a joining edge for a straight arc
  // without a crossing test.
  if (!twinSide.empty()) {
    result.types = SearchFromStartEdges(graph, basis, simplified, true, {twinSide.begin(), twinSide.end()});
    return result;
  }

  const auto [edge, hasEdge] = mesh.EdgeIndex(low, high);
  if (hasEdge &&
      (result.special || LevelSetCrossingOnArc(graph, basis, arc + 1, low, high, edge, false))) {
    result.types = {{high, PointKind::kVertex}, {low, PointKind::kVertex}};
    // Cleared because this route crosses no edge.
    result.special = false;
    return result;
  }
  result.types = TracePathAcrossEdges(graph, basis, simplified, result.special);
  return result;
}

std::vector<PointType> TracePathAcrossEdges(const ReebGraph& graph, const LoopBasis& basis, const SimplifiedArc& simplifiedArc,
                                            bool special) {
  const Surface& mesh = *graph.surface;
  const std::vector<int>& map = basis.vertexSimplifiedArc;
  const int low = simplifiedArc.lowerNode, high = simplifiedArc.upperNode;
  const int label = simplifiedArc.label;
  std::deque<int> starts;
  for (int e : mesh.vertices[low].adjEdges) {
    const int o = OtherEnd(mesh.edges[e], low);
    if (!graph.IsBelow(low, o)) continue;
    // With low at 2 and high at 5, a neighbour at 4 lies within the arc's range and its own label
    // decides; one at 7 lies beyond it, so the edge's crossing is tested instead.
    const bool owned = graph.IsBelow(o, high) ? map[o] == label
                                              : LevelSetCrossingOnArc(graph, basis, label, low, o, e, special);
    if (owned) starts.push_back(e);
  }
  return SearchFromStartEdges(graph, basis, simplifiedArc, special, std::move(starts));
}

}  // namespace loomik
