/*
 * Builds an adjacency graph from a surface, with one node per vertex and one edge per mesh edge.
 */
#include "support/MeshGraphAssembly.h"

namespace loomik {

// Numbering continues from the nodes already present, so index stays equal to the position.
void MeshGraph::InitNodes(int n) {
  nodes.reserve(nodes.size() + std::size_t(n));
  for (int i = 0; i < n; ++i) {
    MeshGraphNode node;
    node.index = int(nodes.size());
    nodes.push_back(std::move(node));
  }
}

// neighbours and edges grow in step: entry k of one belongs to entry k of the other. Both nodes
// must exist.
void MeshGraph::AddEdge(int i, int j, int eid) {
  MeshGraphNode& a = nodes[std::size_t(i)];
  MeshGraphNode& b = nodes[std::size_t(j)];
  a.neighbours.push_back(j);
  b.neighbours.push_back(i);
  a.edges.push_back(eid);
  b.edges.push_back(eid);
  ++edgeCount;
}

MeshGraph AssembleMeshGraph(const Surface& mesh) {
  MeshGraph graph;
  graph.InitNodes(int(mesh.vertices.size()));
  // The reader lists each vertex's edges already; sizing from them saves regrowing.
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
    graph.nodes[v].neighbours.reserve(mesh.vertices[v].adjEdges.size());
    graph.nodes[v].edges.reserve(mesh.vertices[v].adjEdges.size());
  }
  // The count before the insertion serves as id, so graph edge ids equal positions in mesh.edges.
  for (const MeshEdge& e : mesh.edges) graph.AddEdge(e.v0, e.v1, graph.edgeCount);
  return graph;
}

}  // namespace loomik
