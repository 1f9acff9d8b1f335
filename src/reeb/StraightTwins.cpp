#include "reeb/StraightTwins.h"

#include <deque>

#include "common/FatalError.h"
#include "mesh/MeshNavigation.h"

namespace loomik {

bool IsStraightArc(const trovReebGraph& graph, const SimplifiedReebGraphArc& arc) {
  for (int reebArc : graph.UpArcs(arc.nCriticalNode0)) {
    const trovReebArc& a = graph.pListReebArc[reebArc];
    if (a.nNodeId1 == arc.nCriticalNode1 && a.clusterLabel == arc.edgeLabel) return true;
  }
  return false;
}

std::vector<int> StraightTwinSideEdges(const trovReebGraph& graph, const SimplifiedReebGraphArc& arc) {
  const int low = arc.nCriticalNode0, high = arc.nCriticalNode1;
  int straight = 0, side = -1;
  for (int reebArc : graph.UpArcs(low)) {
    if (graph.pListReebArc[reebArc].nNodeId1 != high) continue;
    if (graph.pListReebArc[reebArc].clusterLabel == arc.edgeLabel) side = straight;
    ++straight;
  }
  const FatalError cannotTellApart({"Two arcs have the same endpoints but both without interior pts",
                                    "consider another height direction"},
                                   kExitLoopBasis);
  if (straight > 2) throw cannotTellApart;
  if (straight < 2 || side < 0) return {};

  const Surface& mesh = *graph.meshData;
  const std::vector<int>& around = mesh.vecVertex[low].adjEdges;
  auto indexAtLow = [&](int e) {
    for (std::size_t i = 0; i < around.size(); ++i)
      if (around[i] == e) return int(i);
    return -1;
  };
  auto goesUp = [&](int e) { return graph.IsBelow(low, OtherEnd(mesh.vecEdge[e], low)); };
  std::vector<int> sideOf(around.size(), -1);
  int sides = 0;
  for (std::size_t i = 0; i < around.size(); ++i) {
    if (sideOf[i] >= 0 || !goesUp(around[i])) continue;
    sideOf[i] = sides;
    std::deque<int> pending{int(i)};
    while (!pending.empty()) {
      const int e = around[pending.front()];
      pending.pop_front();
      for (int t : mesh.vecEdge[e].AdjTri) {
        if (t < 0) continue;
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
