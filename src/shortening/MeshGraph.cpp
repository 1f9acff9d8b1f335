#include "shortening/MeshGraph.h"

#include <cmath>
#include <utility>

namespace loomik {
namespace {

/// Edge length from the float coordinates, in double, scaled and rounded to float.
float ScaledEdgeLength(const Surface& mesh, const MeshEdge& e, float fScaleRatio) {
  const MeshVertex& a = mesh.vertices[std::size_t(e.v0)];
  const MeshVertex& b = mesh.vertices[std::size_t(e.v1)];
  const double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y), dz = double(a.z) - double(b.z);
  return float(std::sqrt(dx * dx + dy * dy + dz * dz) * fScaleRatio);
}

}  // namespace

void _simpGraph_vec::InitNodes(int n) {
  vecNode.reserve(vecNode.size() + std::size_t(n));
  for (int i = 0; i < n; ++i) {
    _simpGraphNode_vec node;
    node.selfIndex = node.color = int(vecNode.size());
    vecNode.push_back(std::move(node));
  }
}

void _simpGraph_vec::AddEdge(int i, int j, int eid) {
  _simpGraphNode_vec& a = vecNode[std::size_t(i)];
  _simpGraphNode_vec& b = vecNode[std::size_t(j)];
  a.adjVertexIdVec.push_back(j);
  b.adjVertexIdVec.push_back(i);
  a.adjEdgeIdVec.push_back(eid);
  b.adjEdgeIdVec.push_back(eid);
  ++edge_size;
}

std::vector<float> MeshEdgeWeights(const Surface& mesh, float fScaleRatio) {
  std::vector<float> sqEdgeLength(mesh.edges.size(), 0.0f);
  for (std::size_t eid = 0; eid < mesh.edges.size(); ++eid)
    sqEdgeLength[eid] = ScaledEdgeLength(mesh, mesh.edges[eid], fScaleRatio);
  return sqEdgeLength;
}

std::vector<float> MeshEdgeWeights(const Surface& mesh, const std::set<int>& extraVertices, float fScaleRatio) {
  std::vector<float> sqEdgeLength = MeshEdgeWeights(mesh, fScaleRatio);
  std::vector<char> vertexFlag(mesh.vertices.size(), 0);
  for (int v : extraVertices)
    if (v >= 0 && std::size_t(v) < vertexFlag.size()) vertexFlag[std::size_t(v)] = 1;

  // The total is summed in float in edge id order, over every edge.
  float totEdgeLen = 0;
  std::vector<int> nonExistEdges;
  for (std::size_t eid = 0; eid < mesh.edges.size(); ++eid) {
    const MeshEdge& e = mesh.edges[eid];
    totEdgeLen += sqEdgeLength[eid];
    if (vertexFlag[std::size_t(e.v0)] || vertexFlag[std::size_t(e.v1)]) nonExistEdges.push_back(int(eid));
  }
  for (int eid : nonExistEdges) sqEdgeLength[std::size_t(eid)] = totEdgeLen;
  return sqEdgeLength;
}

}  // namespace loomik
