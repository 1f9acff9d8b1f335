#include "support/MeshGraphAssembly.h"

namespace loomik {

void AssembleMeshGraph(_simpGraph_vec& meshGraph, const Surface& mesh, std::vector<float>& sqEdgeLength,
                       float fScaleRatio) {
  meshGraph = _simpGraph_vec();
  meshGraph.InitNodes(int(mesh.vertices.size()));
  // The reader lists each vertex's edges already; sizing from them saves regrowing.
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
    meshGraph.vecNode[v].adjVertexIdVec.reserve(mesh.vertices[v].adjEdges.size());
    meshGraph.vecNode[v].adjEdgeIdVec.reserve(mesh.vertices[v].adjEdges.size());
  }
  for (const MeshEdge& e : mesh.edges) meshGraph.AddEdge(e.v0, e.v1, meshGraph.edge_size);
  sqEdgeLength = MeshEdgeWeights(mesh, fScaleRatio);
}

void AssembleMeshGraph(_simpGraph_vec& meshGraph, const Surface& mesh, std::vector<float>& sqEdgeLength,
                       const std::set<int>& extraVertices, float fScaleRatio) {
  AssembleMeshGraph(meshGraph, mesh, sqEdgeLength, fScaleRatio);
  sqEdgeLength = MeshEdgeWeights(mesh, extraVertices, fScaleRatio);
}

}  // namespace loomik
