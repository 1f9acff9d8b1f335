/*
 * Computes a float weight per mesh edge from its scaled length; the overload for closed holes
 * starts from those weights and then raises every edge at an extra vertex to the total of them
 * all.
 */
#include "shortening/EdgeWeights.h"

#include <cmath>
#include <utility>

namespace loomik {
namespace {

/// Edge length from the float coordinates, in double, scaled and rounded to float.
float ScaledEdgeLength(const Surface& mesh, const MeshEdge& e, float scaleRatio) {
  const MeshVertex& a = mesh.vertices[std::size_t(e.v0)];
  const MeshVertex& b = mesh.vertices[std::size_t(e.v1)];
  const double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y), dz = double(a.z) - double(b.z);
  return float(std::sqrt(dx * dx + dy * dy + dz * dz) * scaleRatio);
}

}  // namespace

std::vector<float> MeshEdgeWeights(const Surface& mesh, float scaleRatio) {
  std::vector<float> edgeWeights(mesh.edges.size(), 0.0f);
  for (std::size_t eid = 0; eid < mesh.edges.size(); ++eid)
    edgeWeights[eid] = ScaledEdgeLength(mesh, mesh.edges[eid], scaleRatio);
  return edgeWeights;
}

std::vector<float> MeshEdgeWeights(const Surface& mesh, const std::set<int>& extraVertices, float scaleRatio) {
  std::vector<float> edgeWeights = MeshEdgeWeights(mesh, scaleRatio);
  std::vector<char> vertexFlag(mesh.vertices.size(), 0);
  // Ids outside the mesh's vertex range are skipped and raise no weight.
  for (int v : extraVertices)
    if (v >= 0 && std::size_t(v) < vertexFlag.size()) vertexFlag[std::size_t(v)] = 1;

  // The total is summed in float in edge id order, over every edge.
  float totEdgeLen = 0;
  std::vector<int> nonExistEdges;
  for (std::size_t eid = 0; eid < mesh.edges.size(); ++eid) {
    const MeshEdge& e = mesh.edges[eid];
    totEdgeLen += edgeWeights[eid];
    if (vertexFlag[std::size_t(e.v0)] || vertexFlag[std::size_t(e.v1)]) nonExistEdges.push_back(int(eid));
  }
  // Replaced only after the loop above, since the total must sum the plain lengths: with weights
  // 3, 4, 5 and an extra vertex on the last two edges, it is 12 and the weights become 3, 12, 12.
  for (int eid : nonExistEdges) edgeWeights[std::size_t(eid)] = totEdgeLen;
  return edgeWeights;
}

}  // namespace loomik
