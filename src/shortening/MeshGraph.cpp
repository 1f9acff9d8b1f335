/*
 * Turns a mesh into adjacency lists plus a separate array of edge weights, tied together by the
 * edge id: the ids stored at the nodes index the weights. Nodes must exist before edges are added,
 * since edges are entered by node index without a bounds check. With extra vertices, the plain
 * weights are computed first and then raised at those vertices.
 */
#include "shortening/MeshGraph.h"

#include <cmath>
#include <utility>

namespace loomik {
namespace {

/// Edge length from the float coordinates, in double, scaled and rounded to float.
float ScaledEdgeLength(const Surface& mesh, const _SimpleMeshEdge& e, float scaleRatio) {
  const _SimpleMeshVertex& a = mesh.vecVertex[std::size_t(e.v0)];
  const _SimpleMeshVertex& b = mesh.vecVertex[std::size_t(e.v1)];
  const double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y), dz = double(a.z) - double(b.z);
  return float(std::sqrt(dx * dx + dy * dy + dz * dz) * scaleRatio);
}

}  // namespace

void MeshGraph::InitNodes(int n) {
  vecNode.reserve(vecNode.size() + std::size_t(n));
  for (int i = 0; i < n; ++i) {
    MeshGraphNode node;
    // The index is read before the push, so numbering continues from nodes already there.
    node.selfIndex = node.color = int(vecNode.size());
    vecNode.push_back(std::move(node));
  }
}

void MeshGraph::AddEdge(int i, int j, int eid) {
  MeshGraphNode& a = vecNode[std::size_t(i)];
  MeshGraphNode& b = vecNode[std::size_t(j)];
  a.adjVertexIdVec.push_back(j);
  b.adjVertexIdVec.push_back(i);
  a.adjEdgeIdVec.push_back(eid);
  b.adjEdgeIdVec.push_back(eid);
  ++edge_size;
}

std::vector<float> MeshEdgeWeights(const Surface& mesh, float scaleRatio) {
  // Despite the name, these are scaled lengths, not squares.
  std::vector<float> sqEdgeLength(mesh.vecEdge.size(), 0.0f);
  for (std::size_t eid = 0; eid < mesh.vecEdge.size(); ++eid)
    sqEdgeLength[eid] = ScaledEdgeLength(mesh, mesh.vecEdge[eid], scaleRatio);
  return sqEdgeLength;
}

std::vector<float> MeshEdgeWeights(const Surface& mesh, const std::set<int>& extraVertices, float scaleRatio) {
  std::vector<float> sqEdgeLength = MeshEdgeWeights(mesh, scaleRatio);
  std::vector<char> vertexFlag(mesh.vecVertex.size(), 0);
  // Ids outside the mesh are ignored.
  for (int v : extraVertices)
    if (v >= 0 && std::size_t(v) < vertexFlag.size()) vertexFlag[std::size_t(v)] = 1;

  // The total is summed in float in edge id order, over every edge.
  float totEdgeLen = 0;
  std::vector<int> nonExistEdges;
  for (std::size_t eid = 0; eid < mesh.vecEdge.size(); ++eid) {
    const _SimpleMeshEdge& e = mesh.vecEdge[eid];
    totEdgeLen += sqEdgeLength[eid];
    if (vertexFlag[std::size_t(e.v0)] || vertexFlag[std::size_t(e.v1)]) nonExistEdges.push_back(int(eid));
  }
  // Raised only after the sum is complete, so the total is made of true lengths. For a triangle
  // with edges 3, 4 and 5 and the extra vertex between 3 and 4, the weights become 12, 12 and 5.
  for (int eid : nonExistEdges) sqEdgeLength[std::size_t(eid)] = totEdgeLen;
  return sqEdgeLength;
}

void AssembleMeshGraph(MeshGraph& meshGraph, const Surface& mesh, std::vector<float>& sqEdgeLength,
                       float scaleRatio) {
  meshGraph = MeshGraph();
  meshGraph.InitNodes(int(mesh.vecVertex.size()));
  // The reader lists each vertex's edges already; sizing from them saves regrowing.
  for (std::size_t v = 0; v < mesh.vecVertex.size(); ++v) {
    meshGraph.vecNode[v].adjVertexIdVec.reserve(mesh.vecVertex[v].adjEdges.size());
    meshGraph.vecNode[v].adjEdgeIdVec.reserve(mesh.vecVertex[v].adjEdges.size());
  }
  // The running count serves as the edge id; it starts at 0 because the graph was just reset, so
  // it matches the position in vecEdge.
  for (const _SimpleMeshEdge& e : mesh.vecEdge) meshGraph.AddEdge(e.v0, e.v1, meshGraph.edge_size);
  sqEdgeLength = MeshEdgeWeights(mesh, scaleRatio);
}

void AssembleMeshGraph(MeshGraph& meshGraph, const Surface& mesh, std::vector<float>& sqEdgeLength,
                       const std::set<int>& extraVertices, float scaleRatio) {
  AssembleMeshGraph(meshGraph, mesh, sqEdgeLength, scaleRatio);
  // Replaces the plain weights; the adjacency stays as built.
  sqEdgeLength = MeshEdgeWeights(mesh, extraVertices, scaleRatio);
}

}  // namespace loomik
