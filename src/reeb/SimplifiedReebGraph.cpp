// Contraction of the Reeb graph to its critical nodes, and the loop basis:
// one vertical loop per arc outside a maximum spanning tree.

#include <map>
#include <set>

#include "common/FatalError.h"
#include "reeb/Graph_max_tree.h"
#include "reeb/ReebGraph.h"

namespace loomik {
namespace {

/// Classifies a node that ends a simplified arc from its valences; a node
/// whose valences fit no critical type is marked and `ret` cleared.
void ClassifyEndNode(trovReebGraph& graph, int node, bool& ret) {
  trovReebNode& n = graph.pVecReebNode[node];
  const int up = n.ptrArcUpId.size, down = n.ptrArcDownId.size;
  if (up * down != 0 && up + down == 3) {
    n.crType = (down == 2) ? DOWN_FORKING_REEB : UP_FORKING_REEB;
  } else if (up + down == 1 && down == 1) {
    n.crType = MAXIMUM_REEB;
  } else if (up + down == 1 && up == 1) {
    n.crType = MINIMUM_REEB;
    if (graph.minHeightNodeId < 0 || graph.Height(graph.minHeightNodeId) > graph.Height(node))
      graph.minHeightNodeId = node;
  } else {
    n.isCritical = true;
    ret = false;
  }
}

bool IsRegular(const trovReebNode& n) { return n.ptrArcUpId.size == 1 && n.ptrArcDownId.size == 1; }

}  // namespace

int trovReebGraph::DownWalkArcs(int inArc, int label, bool& ret) { return WalkThroughRegularNodes(inArc, label, ret, false); }

int trovReebGraph::UpWalkArcs(int inArc, int label, bool& ret) { return WalkThroughRegularNodes(inArc, label, ret, true); }

int trovReebGraph::WalkThroughRegularNodes(int inArc, int label, bool& ret, bool up) {
  int node = up ? pListReebArc[inArc].nNodeId1 : pListReebArc[inArc].nNodeId0;
  // Heights change monotonically along the walk, so it passes every node at
  // most once; more steps mean a cycle in a broken graph.
  for (std::size_t steps = 0; IsRegular(pVecReebNode[node]); ++steps) {
    if (steps > pVecReebNode.size())
      throw FatalError({"REEB ARC WALK THROUGH REGULAR NODES DOES NOT END"}, kExitInternal);
    const trovReebNode& n = pVecReebNode[node];
    trovReebArc& next = pListReebArc[up ? n.ptrArcUpId.head : n.ptrArcDownId.head];
    next.clusterLabel = label;
    vecVertexMappingToSimplifiedReebArc[node] = label;
    node = up ? next.nNodeId1 : next.nNodeId0;
  }
  ClassifyEndNode(*this, node, ret);
  return node;
}

bool trovReebGraph::SimplifyReebGraph() {
  bool ret = true;
  pVecSimplifiedArc.clear();
  criticalNodeIdSet.clear();
  // Found among the minima only: vertex 0 may be a vertex no triangle uses.
  minHeightNodeId = -1;
  int label = 1;
  for (int arc = 0; arc < int(pListReebArc.size()); ++arc) {
    if (pListReebArc[arc].clusterLabel != 0) continue;
    pListReebArc[arc].clusterLabel = label;
    const int node0 = DownWalkArcs(arc, label, ret);
    const int node1 = UpWalkArcs(arc, label, ret);
    vecVertexMappingToSimplifiedReebArc[node0] = 0;
    vecVertexMappingToSimplifiedReebArc[node1] = 0;
    SimplifiedReebGraphArc simplified;
    simplified.nCriticalNode0 = node0;
    simplified.nCriticalNode1 = node1;
    simplified.edgeLabel = label;
    pVecSimplifiedArc.push_back(simplified);
    criticalNodeIdSet.insert(node0);
    criticalNodeIdSet.insert(node1);
    ++label;
  }
  return ret;
}

void trovReebGraph::ComputingCycle_max_tree() {
  vecVertexMappingToSimplifiedReebArc.assign(meshData->vecVertex.size(), -1);
  SimplifyReebGraph();

  // The simplified graph, each arc weighted by the height of its lower end.
  _simpGraph_max_tree maxGraph;
  std::map<int, int> critNodeToGraphIndex;
  auto graphIndex = [&](int reebNode) {
    const auto [it, added] = critNodeToGraphIndex.emplace(reebNode, int(maxGraph.vecNode.size()));
    if (added) maxGraph.AddNode(reebNode);
    return it->second;
  };
  for (const SimplifiedReebGraphArc& arc : pVecSimplifiedArc) {
    const int i = graphIndex(arc.nCriticalNode0);
    const int j = graphIndex(arc.nCriticalNode1);
    maxGraph.AddEdgeW(i, j, arc.edgeLabel - 1, float(Height(arc.nCriticalNode0)));
  }

  std::vector<GraphArc> max_spanning_tree, non_tree_edges;
  maxGraph.KruskalAlg(max_spanning_tree, non_tree_edges);
  _simpGraph_max_tree span_tree;
  span_tree.InitNodes(int(maxGraph.vecNode.size()));
  for (const GraphArc& arc : max_spanning_tree) span_tree.AddEdge(arc.second.first, arc.second.second, arc.first);

  initVerticalLoops.clear();
  criticalPairing.clear();

  // Non-tree arcs by the height (as float) of their lower end, then by index.
  std::set<std::pair<float, int>> sortedNonTreeEdges;
  std::set<int> critNodesCounter;
  for (int n = 0; n < int(non_tree_edges.size()); ++n) {
    const int lowNodeId = non_tree_edges[n].second.first;
    const int reebNodeIndex = maxGraph.vecNode[lowNodeId].nIndexInReebGraph;
    if (pVecReebNode[reebNodeIndex].crType != UP_FORKING_REEB)
      throw FatalError({"NOT a upforking node"}, kExitLoopBasis);
    sortedNonTreeEdges.emplace(float(Height(reebNodeIndex)), n);
    critNodesCounter.insert(lowNodeId);
  }
  if (non_tree_edges.size() != critNodesCounter.size()) throw FatalError({"common lowest base pt"}, kExitInternal);

  auto reebNodeOf = [&](int graphNode) { return maxGraph.vecNode[graphNode].nIndexInReebGraph; };
  std::vector<int> parents;
  for (const auto& entry : sortedNonTreeEdges) {
    const GraphArc& nonTree = non_tree_edges[entry.second];
    const int i = nonTree.second.first, j = nonTree.second.second;
    span_tree.BreathFirstSearch(j, parents);
    std::vector<int> path;
    for (int v = i; v != -1; v = parents[v]) path.push_back(v);
    if (path.size() == 1) throw FatalError({"isolated points "}, kExitLoopBasis);

    trovReebPath loop;
    int highNodeIndex = reebNodeOf(path[1]);
    float highNodeWeight = float(Height(highNodeIndex));
    auto appendNode = [&](int reebNode) {
      loop.nodeIndexSet.push_back(reebNode);
      if (Height(reebNode) > highNodeWeight) {
        highNodeIndex = reebNode;
        highNodeWeight = float(Height(reebNode));
      }
    };
    for (std::size_t t = 0; t + 1 < path.size(); ++t) {
      appendNode(reebNodeOf(path[t]));
      loop.simpArcIndexSet.push_back(span_tree.ArcId(path[t], path[t + 1]));
    }
    appendNode(reebNodeOf(path.back()));
    loop.simpArcIndexSet.push_back(nonTree.first);
    loop.nodeIndexSet.push_back(loop.nodeIndexSet.front());

    criticalPairing.emplace_back(highNodeIndex, loop.nodeIndexSet.front());
    std::vector<_Polygon> levelSets;
    loop.pathType = DetermineVerticalLoopType(loop.nodeIndexSet.front(), levelSets);
    initVerticalLoops.push_back(std::move(loop));
  }
}

}  // namespace loomik
