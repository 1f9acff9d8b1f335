// Contraction of the Reeb graph to its critical nodes, and the loop basis:
// one vertical loop per arc outside a maximum spanning tree.

#include <map>
#include <set>

#include "common/FatalError.h"
#include "reeb/SpanningGraph.h"
#include "reeb/ReebGraph.h"

namespace loomik {
namespace {

/// Classifies a node that ends a simplified arc from its valences; a node
/// whose valences fit no critical type is marked and `ret` cleared.
void ClassifyEndNode(ReebGraph& graph, int node, bool& ret) {
  ReebNode& n = graph.nodes[node];
  const int up = n.upArcs.size, down = n.downArcs.size;
  if (up * down != 0 && up + down == 3) {
    n.criticalType = (down == 2) ? kDownFork : kUpFork;
  } else if (up + down == 1 && down == 1) {
    n.criticalType = kMaximum;
  } else if (up + down == 1 && up == 1) {
    n.criticalType = kMinimum;
    if (graph.lowestNode < 0 || graph.Height(graph.lowestNode) > graph.Height(node))
      graph.lowestNode = node;
  } else {
    n.isCritical = true;
    ret = false;
  }
}

bool IsRegular(const ReebNode& n) { return n.upArcs.size == 1 && n.downArcs.size == 1; }

}  // namespace

int ReebGraph::DownWalkArcs(int inArc, int label, bool& ret) { return WalkThroughRegularNodes(inArc, label, ret, false); }

int ReebGraph::UpWalkArcs(int inArc, int label, bool& ret) { return WalkThroughRegularNodes(inArc, label, ret, true); }

int ReebGraph::WalkThroughRegularNodes(int inArc, int label, bool& ret, bool up) {
  int node = up ? arcs[inArc].upperNode : arcs[inArc].lowerNode;
  // Heights change monotonically along the walk, so it passes every node at
  // most once; more steps mean a cycle in a broken graph.
  for (std::size_t steps = 0; IsRegular(nodes[node]); ++steps) {
    if (steps > nodes.size())
      throw FatalError({"REEB ARC WALK THROUGH REGULAR NODES DOES NOT END"}, kExitInternal);
    const ReebNode& n = nodes[node];
    ReebArc& next = arcs[up ? n.upArcs.head : n.downArcs.head];
    next.simplifiedLabel = label;
    vertexSimplifiedArc[node] = label;
    node = up ? next.upperNode : next.lowerNode;
  }
  ClassifyEndNode(*this, node, ret);
  return node;
}

bool ReebGraph::SimplifyReebGraph() {
  bool ret = true;
  simplifiedArcs.clear();
  criticalNodes.clear();
  // Found among the minima only: vertex 0 may be a vertex no triangle uses.
  lowestNode = -1;
  int label = 1;
  for (int arc = 0; arc < int(arcs.size()); ++arc) {
    if (arcs[arc].simplifiedLabel != 0) continue;
    arcs[arc].simplifiedLabel = label;
    const int node0 = DownWalkArcs(arc, label, ret);
    const int node1 = UpWalkArcs(arc, label, ret);
    vertexSimplifiedArc[node0] = 0;
    vertexSimplifiedArc[node1] = 0;
    SimplifiedArc simplified;
    simplified.lowerNode = node0;
    simplified.upperNode = node1;
    simplified.label = label;
    simplifiedArcs.push_back(simplified);
    criticalNodes.insert(node0);
    criticalNodes.insert(node1);
    ++label;
  }
  return ret;
}

void ReebGraph::ComputeLoopBasis() {
  vertexSimplifiedArc.assign(surface->vertices.size(), -1);
  SimplifyReebGraph();

  // The simplified graph, each arc weighted by the height of its lower end.
  SpanningGraph maxGraph;
  std::map<int, int> critNodeToGraphIndex;
  auto graphIndex = [&](int reebNode) {
    const auto [it, added] = critNodeToGraphIndex.emplace(reebNode, int(maxGraph.nodes.size()));
    if (added) maxGraph.AddNode(reebNode);
    return it->second;
  };
  for (const SimplifiedArc& arc : simplifiedArcs) {
    const int i = graphIndex(arc.lowerNode);
    const int j = graphIndex(arc.upperNode);
    maxGraph.AddEdgeW(i, j, arc.label - 1, float(Height(arc.lowerNode)));
  }

  std::vector<GraphArc> max_spanning_tree, non_tree_edges;
  maxGraph.KruskalAlg(max_spanning_tree, non_tree_edges);
  SpanningGraph span_tree;
  span_tree.InitNodes(int(maxGraph.nodes.size()));
  for (const GraphArc& arc : max_spanning_tree) span_tree.AddEdge(arc.second.first, arc.second.second, arc.first);

  verticalLoops.clear();
  criticalPairing.clear();

  // Non-tree arcs by the height (as float) of their lower end, then by index.
  std::set<std::pair<float, int>> sortedNonTreeEdges;
  std::set<int> critNodesCounter;
  for (int n = 0; n < int(non_tree_edges.size()); ++n) {
    const int lowNodeId = non_tree_edges[n].second.first;
    const int reebNodeIndex = maxGraph.nodes[lowNodeId].nIndexInReebGraph;
    if (nodes[reebNodeIndex].criticalType != kUpFork)
      throw FatalError({"NOT a upforking node"}, kExitLoopBasis);
    sortedNonTreeEdges.emplace(float(Height(reebNodeIndex)), n);
    critNodesCounter.insert(lowNodeId);
  }
  if (non_tree_edges.size() != critNodesCounter.size()) throw FatalError({"common lowest base pt"}, kExitInternal);

  auto reebNodeOf = [&](int graphNode) { return maxGraph.nodes[graphNode].nIndexInReebGraph; };
  std::vector<int> parents;
  for (const auto& entry : sortedNonTreeEdges) {
    const GraphArc& nonTree = non_tree_edges[entry.second];
    const int i = nonTree.second.first, j = nonTree.second.second;
    span_tree.BreathFirstSearch(j, parents);
    std::vector<int> path;
    for (int v = i; v != -1; v = parents[v]) path.push_back(v);
    if (path.size() == 1) throw FatalError({"isolated points "}, kExitLoopBasis);

    ReebLoop loop;
    int highNodeIndex = reebNodeOf(path[1]);
    float highNodeWeight = float(Height(highNodeIndex));
    auto appendNode = [&](int reebNode) {
      loop.nodes.push_back(reebNode);
      if (Height(reebNode) > highNodeWeight) {
        highNodeIndex = reebNode;
        highNodeWeight = float(Height(reebNode));
      }
    };
    for (std::size_t t = 0; t + 1 < path.size(); ++t) {
      appendNode(reebNodeOf(path[t]));
      loop.arcs.push_back(span_tree.ArcId(path[t], path[t + 1]));
    }
    appendNode(reebNodeOf(path.back()));
    loop.arcs.push_back(nonTree.first);
    loop.nodes.push_back(loop.nodes.front());

    criticalPairing.emplace_back(highNodeIndex, loop.nodes.front());
    std::vector<Polygon> levelSets;
    loop.pathType = DetermineVerticalLoopType(loop.nodes.front(), levelSets);
    verticalLoops.push_back(std::move(loop));
  }
}

}  // namespace loomik
