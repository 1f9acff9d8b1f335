/*
 * Fills a Surface step by step, scaling positions and deriving shared edges from the triangles.
 * Vertices come first, because a triangle's normal is computed from their positions. Each triangle
 * then looks up its three sides in the edge table, which yields an existing edge or registers a
 * new one, and Finish links vertices to their edges at the end.
 */
#include "mesh/MeshBuilder.h"

#include <cmath>

#include "mesh/MeshArrays.h"

namespace loomik {

MeshBuilder::MeshBuilder(Surface& mesh, float enlargeFactor) : mesh_(mesh), factor_(enlargeFactor) {}

void MeshBuilder::Reserve(std::size_t vertices, std::size_t triangles) {
  mesh_.vertices.reserve(mesh_.vertices.size() + vertices);
  mesh_.triangles.reserve(mesh_.triangles.size() + triangles);
  // Two triangles share each edge of a closed mesh, so 12 triangles have 18 edges. A mesh with
  // boundaries has more, and the containers then grow as needed.
  mesh_.edges.reserve(mesh_.edges.size() + 3 * triangles / 2);
  edgeMapping_.Reserve(mesh_.edges.size() + 3 * triangles / 2);
  mesh_.normals.reserve(mesh_.normals.size() + triangles);
  mesh_.fileTriangles.reserve(mesh_.fileTriangles.size() + 3 * triangles);
  mesh_.orientTriangles.reserve(mesh_.orientTriangles.size() + 3 * triangles);
}

bool MeshBuilder::AddVertex(float x, float y, float z) {
  MeshVertex v;
  v.x = x * factor_;
  v.y = y * factor_;
  v.z = z * factor_;
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
  mesh_.vertices.push_back(std::move(v));
  return true;
}

std::string MeshBuilder::PolygonProblem(const long* ids, std::size_t n) const {
  return loomik::PolygonProblem(ids, n, long(mesh_.vertices.size()));
}

void MeshBuilder::AddPolygon(const long* ids, std::size_t n) {
  for (std::size_t i = 1; i + 1 < n; ++i) AddTriangle(int(ids[0]), int(ids[i]), int(ids[i + 1]));
}

void MeshBuilder::AddTriangle(int a, int b, int c) {
  const int t = int(mesh_.triangles.size());
  mesh_.fileTriangles.insert(mesh_.fileTriangles.end(), {a, b, c});
  mesh_.orientTriangles.insert(mesh_.orientTriangles.end(), {a, b, c});
  mesh_.normals.push_back(TriangleNormal(mesh_, a, b, c));

  MeshTriangle tri;
  tri.v0 = a;
  tri.v1 = b;
  tri.v2 = c;
  // Sorting gives both triangles at an edge the same vertex pair, whichever way they run; the edge
  // table keys (1, 2) and (2, 1) differently. The given orientation stays in the id lists filled
  // above.
  tri.SortVertices();
  const int pairs[3][2] = {{tri.v0, tri.v1}, {tri.v1, tri.v2}, {tri.v0, tri.v2}};
  int ids[3];
  for (int k = 0; k < 3; ++k) {
    // The index the next edge will get. The table keeps it only for a new pair, and the push_back
    // below must follow so that stored ids match positions in edges.
    const int newId = int(mesh_.edges.size());
    const int found = edgeMapping_.FindOrInsert(pairs[k][0], pairs[k][1], newId);
    if (found >= 0) {
      MeshEdge& e = mesh_.edges[found];
      ++e.triangleCount;
      // A third triangle overwrites the second here, so triangleCount is what shows that more than
      // two meet at this edge.
      e.adjTriangles[1] = t;
      ids[k] = found;
    } else {
      MeshEdge e;
      e.v0 = pairs[k][0];
      e.v1 = pairs[k][1];
      e.adjTriangles[0] = t;
      e.adjTriangles[1] = -1;
      e.triangleCount = 1;
      mesh_.edges.push_back(e);
      ids[k] = newId;
    }
  }
  tri.e01 = ids[0];
  tri.e12 = ids[1];
  tri.e02 = ids[2];
  mesh_.triangles.push_back(tri);
}

// Gives every vertex the ids of its edges in ascending order. To be called once, after the last
// triangle: a second call would append the same ids again.
void MeshBuilder::Finish() {
  // Counted first so that every list is allocated once.
  std::vector<int> degree(mesh_.vertices.size(), 0);
  for (const MeshEdge& e : mesh_.edges) {
    ++degree[e.v0];
    ++degree[e.v1];
  }
  for (std::size_t v = 0; v < mesh_.vertices.size(); ++v) mesh_.vertices[v].adjEdges.reserve(degree[v]);
  for (int e = 0; e < int(mesh_.edges.size()); ++e) {
    mesh_.vertices[mesh_.edges[e].v0].adjEdges.push_back(e);
    mesh_.vertices[mesh_.edges[e].v1].adjEdges.push_back(e);
  }
}

}  // namespace loomik
