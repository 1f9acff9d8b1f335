// Contraction of the Reeb graph to its critical nodes, and the loop basis:
// one vertical loop per arc outside a maximum spanning tree.

#include <algorithm>
#include <map>
#include <set>

#include "common/FatalError.h"
#include "reeb/SpanningGraph.h"
#include "reeb/LoopBasis.h"

namespace loomik {
namespace {

/// Classifies a node that ends a simplified arc from its valences; a node
/// whose valences fit no critical type stays unclassified.
void ClassifyEndNode(const ReebGraph& graph, LoopBasis& basis, int node) {
  const ReebNode& n = graph.nodes[node];
  const int up = n.upArcs.size, down = n.downArcs.size;
  if (up * down != 0 && up + down == 3) {
    basis.nodeType[node] = (down == 2) ? kDownFork : kUpFork;
  } else if (up + down == 1 && down == 1) {
    basis.nodeType[node] = kMaximum;
  } else if (up + down == 1 && up == 1) {
    basis.nodeType[node] = kMinimum;
  }
}

bool IsRegular(const ReebNode& n) { return n.upArcs.size == 1 && n.downArcs.size == 1; }

/// Walks from arc startArc through regular nodes, up or down, labelling the arcs
/// and vertices passed, and returns the first non-regular node (classified).
int WalkThroughRegularNodes(const ReebGraph& graph, LoopBasis& basis, int startArc, int label, bool up) {
  int node = up ? graph.arcs[startArc].upperNode : graph.arcs[startArc].lowerNode;
  // Heights change monotonically along the walk, so it passes every node at
  // most once; more steps mean a cycle in a broken graph.
  for (std::size_t steps = 0; IsRegular(graph.nodes[node]); ++steps) {
    if (steps > graph.nodes.size())
      throw FatalError({"REEB ARC WALK THROUGH REGULAR NODES DOES NOT END"}, kExitInternal);
    const ReebNode& n = graph.nodes[node];
    const int next = up ? n.upArcs.head : n.downArcs.head;
    basis.arcLabel[next] = label;
    basis.vertexSimplifiedArc[node] = label;
    node = up ? graph.arcs[next].upperNode : graph.arcs[next].lowerNode;
  }
  ClassifyEndNode(graph, basis, node);
  return node;
}

}  // namespace

LoopBasis SimplifyReebGraph(const ReebGraph& graph) {
  LoopBasis basis;
  basis.arcLabel.assign(graph.arcs.size(), 0);
  basis.nodeType.assign(graph.nodes.size(), kUnclassified);
  basis.vertexSimplifiedArc.assign(graph.surface->vertices.size(), -1);
  int label = 1;
  for (int arc = 0; arc < int(graph.arcs.size()); ++arc) {
    if (basis.arcLabel[arc] != 0) continue;
    basis.arcLabel[arc] = label;
    const int node0 = WalkThroughRegularNodes(graph, basis, arc, label, false);
    const int node1 = WalkThroughRegularNodes(graph, basis, arc, label, true);
    basis.vertexSimplifiedArc[node0] = 0;
    basis.vertexSimplifiedArc[node1] = 0;
    SimplifiedArc simplified;
    simplified.lowerNode = node0;
    simplified.upperNode = node1;
    simplified.label = label;
    basis.simplifiedArcs.push_back(simplified);
    ++label;
  }
  return basis;
}

LoopBasis ComputeLoopBasis(const ReebGraph& graph, std::ostream& console) {
  LoopBasis basis = SimplifyReebGraph(graph);
  const std::vector<SimplifiedArc>& simplifiedArcs = basis.simplifiedArcs;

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
    maxGraph.AddEdgeW(i, j, arc.label - 1, float(graph.Height(arc.lowerNode)));
  }

  std::vector<GraphArc> treeArcs, nonTreeArcs;
  maxGraph.KruskalAlg(treeArcs, nonTreeArcs);
  SpanningGraph tree;
  tree.InitNodes(int(maxGraph.nodes.size()));
  for (const GraphArc& arc : treeArcs) tree.AddEdge(arc.second.first, arc.second.second, arc.first);

  // Non-tree arcs by the height (as float) of their lower end, then by index.
  std::set<std::pair<float, int>> sortedNonTreeEdges;
  std::set<int> critNodesCounter;
  for (int n = 0; n < int(nonTreeArcs.size()); ++n) {
    const int lowNodeId = nonTreeArcs[n].second.first;
    const int reebNodeIndex = maxGraph.nodes[lowNodeId].reebNode;
    if (basis.nodeType[reebNodeIndex] != kUpFork)
      throw FatalError({"NOT a upforking node"}, kExitLoopBasis);
    sortedNonTreeEdges.emplace(float(graph.Height(reebNodeIndex)), n);
    critNodesCounter.insert(lowNodeId);
  }
  if (nonTreeArcs.size() != critNodesCounter.size()) throw FatalError({"common lowest base pt"}, kExitInternal);

  auto reebNodeOf = [&](int graphNode) { return maxGraph.nodes[graphNode].reebNode; };
  // Every vertex height in increasing order, for the levels of the types.
  std::vector<double> sortedHeights;
  if (!sortedNonTreeEdges.empty()) {
    sortedHeights = graph.vertexHeights;
    std::sort(sortedHeights.begin(), sortedHeights.end());
  }
  std::vector<int> parents;
  LevelSetCrossingAnswers answers;
  for (const auto& entry : sortedNonTreeEdges) {
    const GraphArc& nonTree = nonTreeArcs[entry.second];
    const int i = nonTree.second.first, j = nonTree.second.second;
    tree.BreathFirstSearch(j, parents);
    std::vector<int> path;
    for (int v = i; v != -1; v = parents[v]) path.push_back(v);
    if (path.size() == 1) throw FatalError({"isolated points "}, kExitLoopBasis);

    ReebLoop loop;
    int highNodeIndex = reebNodeOf(path[1]);
    float highNodeWeight = float(graph.Height(highNodeIndex));
    auto appendNode = [&](int reebNode) {
      loop.nodes.push_back(reebNode);
      if (graph.Height(reebNode) > highNodeWeight) {
        highNodeIndex = reebNode;
        highNodeWeight = float(graph.Height(reebNode));
      }
    };
    for (std::size_t t = 0; t + 1 < path.size(); ++t) {
      appendNode(reebNodeOf(path[t]));
      loop.arcs.push_back(tree.ArcId(path[t], path[t + 1]));
    }
    appendNode(reebNodeOf(path.back()));
    loop.arcs.push_back(nonTree.first);
    loop.nodes.push_back(loop.nodes.front());

    basis.criticalPairing.emplace_back(highNodeIndex, loop.nodes.front());
    std::vector<Polygon> levelSets;
    loop.pathType =
        DetermineVerticalLoopType(graph, basis, loop.nodes.front(), levelSets, sortedHeights, answers, console);
    basis.verticalLoops.push_back(std::move(loop));
  }
  return basis;
}

}  // namespace loomik
