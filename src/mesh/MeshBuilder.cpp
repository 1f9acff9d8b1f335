#include "mesh/MeshBuilder.h"

#include <cmath>

#include "mesh/MeshArrays.h"

namespace loomik {

MeshBuilder::MeshBuilder(Surface& mesh, float fEnlargeFactor) : mesh_(mesh), factor_(fEnlargeFactor) {}

void MeshBuilder::Reserve(std::size_t vertices, std::size_t triangles) {
  mesh_.vecVertex.reserve(mesh_.vecVertex.size() + vertices);
  mesh_.vecTriangle.reserve(mesh_.vecTriangle.size() + triangles);
  mesh_.vecEdge.reserve(mesh_.vecEdge.size() + 3 * triangles / 2);
  edgeMapping_.Reserve(mesh_.vecEdge.size() + 3 * triangles / 2);
  mesh_.normals.reserve(mesh_.normals.size() + triangles);
  mesh_.fileTriangles.reserve(mesh_.fileTriangles.size() + 3 * triangles);
  mesh_.orientTriangles.reserve(mesh_.orientTriangles.size() + 3 * triangles);
}

bool MeshBuilder::AddVertex(float x, float y, float z) {
  _SimpleMeshVertex v;
  v.x = x * factor_;
  v.y = y * factor_;
  v.z = z * factor_;
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
  mesh_.vecVertex.push_back(std::move(v));
  return true;
}

std::string MeshBuilder::PolygonProblem(const long* ids, std::size_t n) const {
  return loomik::PolygonProblem(ids, n, long(mesh_.vecVertex.size()));
}

void MeshBuilder::AddPolygon(const long* ids, std::size_t n) {
  for (std::size_t i = 1; i + 1 < n; ++i) AddTriangle(int(ids[0]), int(ids[i]), int(ids[i + 1]));
}

void MeshBuilder::AddTriangle(int a, int b, int c) {
  const int t = int(mesh_.vecTriangle.size());
  mesh_.fileTriangles.insert(mesh_.fileTriangles.end(), {a, b, c});
  mesh_.orientTriangles.insert(mesh_.orientTriangles.end(), {a, b, c});
  mesh_.normals.push_back(TriangleNormal(mesh_, a, b, c));

  _SimpleMeshTriangle tri;
  tri.v0 = a;
  tri.v1 = b;
  tri.v2 = c;
  tri.sortVertices();
  const int pairs[3][2] = {{tri.v0, tri.v1}, {tri.v1, tri.v2}, {tri.v0, tri.v2}};
  int ids[3];
  for (int k = 0; k < 3; ++k) {
    const int newId = int(mesh_.vecEdge.size());
    const int found = edgeMapping_.FindOrInsert(pairs[k][0], pairs[k][1], newId);
    if (found >= 0) {
      _SimpleMeshEdge& e = mesh_.vecEdge[found];
      ++e.AdjTriNum;
      e.AdjTri[1] = t;
      ids[k] = found;
    } else {
      _SimpleMeshEdge e;
      e.v0 = pairs[k][0];
      e.v1 = pairs[k][1];
      e.AdjTri[0] = t;
      e.AdjTri[1] = -1;
      e.AdjTriNum = 1;
      mesh_.vecEdge.push_back(e);
      ids[k] = newId;
    }
  }
  tri.e01 = ids[0];
  tri.e12 = ids[1];
  tri.e02 = ids[2];
  mesh_.vecTriangle.push_back(tri);
}

void MeshBuilder::Finish() {
  // Counted first so that every list is allocated once.
  std::vector<int> degree(mesh_.vecVertex.size(), 0);
  for (const _SimpleMeshEdge& e : mesh_.vecEdge) {
    ++degree[e.v0];
    ++degree[e.v1];
  }
  for (std::size_t v = 0; v < mesh_.vecVertex.size(); ++v) mesh_.vecVertex[v].adjEdges.reserve(degree[v]);
  for (int e = 0; e < int(mesh_.vecEdge.size()); ++e) {
    mesh_.vecVertex[mesh_.vecEdge[e].v0].adjEdges.push_back(e);
    mesh_.vecVertex[mesh_.vecEdge[e].v1].adjEdges.push_back(e);
  }
}

}  // namespace loomik
