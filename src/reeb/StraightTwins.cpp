/*
 * Decides whether a simplified arc is a single Reeb arc and, when two such arcs share both end
 * nodes, assigns each the rising mesh edges on its side of the lower vertex. The side number comes
 * from the arc's position in the node's up list, and a flood fill through the triangles around the
 * vertex groups the edges to match.
 */
#include "reeb/StraightTwins.h"

#include <deque>

#include "common/FatalError.h"
#include "mesh/MeshNavigation.h"

namespace loomik {

bool IsStraightArc(const ReebGraph& graph, const LoopBasis& basis, const SimplifiedArc& arc) {
  for (int reebArc : graph.UpArcs(arc.lowerNode)) {
    const ReebArc& a = graph.arcs[reebArc];
    if (a.upperNode == arc.upperNode && basis.arcLabel[reebArc] == arc.label) return true;
  }
  return false;
}

std::vector<int> StraightTwinSideEdges(const ReebGraph& graph, const LoopBasis& basis, const SimplifiedArc& arc) {
  const int low = arc.lowerNode, high = arc.upperNode;
  int straight = 0, side = -1;
  for (int reebArc : graph.UpArcs(low)) {
    if (graph.arcs[reebArc].upperNode != high) continue;
    // The count before the increment is this arc's rank among the straight ones: if labels 4 and 7
    // come in that order, the arc labelled 7 gets side 1.
    if (basis.arcLabel[reebArc] == arc.label) side = straight;
    ++straight;
  }
  const FatalError cannotTellApart({"Two arcs have the same endpoints but both without interior pts",
                                    "consider another height direction"},
                                   kExitLoopBasis);
  if (straight > 2) throw cannotTellApart;
  if (straight < 2 || side < 0) return {};

  const Surface& mesh = *graph.surface;
  const std::vector<int>& around = mesh.vertices[low].adjEdges;
  auto indexAtLow = [&](int e) {
    for (std::size_t i = 0; i < around.size(); ++i)
      if (around[i] == e) return int(i);
    return -1;
  };
  auto goesUp = [&](int e) { return graph.IsBelow(low, OtherEnd(mesh.edges[e], low)); };
  std::vector<int> sideOf(around.size(), -1);
  int sides = 0;
  for (std::size_t i = 0; i < around.size(); ++i) {
    if (sideOf[i] >= 0 || !goesUp(around[i])) continue;
    sideOf[i] = sides;
    std::deque<int> pending{int(i)};
    while (!pending.empty()) {
      const int e = around[pending.front()];
      pending.pop_front();
      for (int t : mesh.edges[e].adjTriangles) {
        if (t < 0) continue;
        // The other edge of triangle t at low. Falling edges are not entered, so they separate the
        // sides: a closed fan of up, up, down, up, down gets 0, 0, -1, 1, -1.
        const int j = indexAtLow(TriangleEdge(mesh, t, low, mesh.OppositeVertex(t, e)));
        if (j >= 0 && sideOf[j] < 0 && goesUp(around[j])) {
          sideOf[j] = sides;
          pending.push_back(j);
        }
      }
    }
    ++sides;
  }
  if (sides != 2) throw cannotTellApart;
  std::vector<int> edges;
  for (std::size_t i = 0; i < around.size(); ++i)
    if (sideOf[i] == side) edges.push_back(around[i]);
  return edges;
}

}  // namespace loomik
