#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/Console.h"
#include "mesh/Vector3.h"

namespace loomik {

/// One mesh vertex: position (scaled by the reader) and incident edge ids in
/// increasing order.
struct MeshVertex {
  float x = 0, y = 0, z = 0;
  std::vector<int> adjEdges;
};

/// One undirected edge, v0 < v1 (equal only for an edge of a degenerate
/// triangle). adjTriangles[0] is the first triangle using the edge, adjTriangles[1] the
/// last further one (-1 while there is none); triangleCount counts all of them.
struct MeshEdge {
  int v0 = -1, v1 = -1;
  int adjTriangles[2] = {-1, -1};
  int triangleCount = -1;
};

/// One triangle with its vertex ids sorted ascending and the ids of the edges
/// on its sorted vertex pairs. Orientation lives in the oriented triangle list.
struct MeshTriangle {
  int v0 = -1, v1 = -1, v2 = -1;
  int e01 = -1, e12 = -1, e02 = -1;

  /// Sorts v0, v1, v2 ascending; the edge fields are left alone.
  void SortVertices() {
    if (v0 > v1) std::swap(v0, v1);
    if (v2 < v1) std::swap(v1, v2);
    if (v0 > v1) std::swap(v0, v1);
  }
};

/// What kind of mesh element a point of a polygon on the surface lies on.
enum class PointKind { kVertex, kEdge, kTriangle };

/// Where a point of a polygon on the surface lies: mesh vertex `id`, a point
/// inside mesh edge `id`, or a point inside triangle `id`.
struct PointType {
  PointType() = default;
  PointType(int id, PointKind kind) : id(id), kind(kind) {}

  int id = 0;
  PointKind kind = PointKind::kVertex;

  friend bool operator==(const PointType& a, const PointType& b) { return a.id == b.id && a.kind == b.kind; }
  friend bool operator!=(const PointType& a, const PointType& b) { return !(a == b); }
  /// By id, then kind.
  friend bool operator<(const PointType& a, const PointType& b) {
    return a.id < b.id || (a.id == b.id && a.kind < b.kind);
  }
};

/// An ordered list of points: a polyline, or a closed polygon whose last point
/// repeats the first.
struct Polygon {
  std::vector<Vector3> points;

  /// Empties the list and releases its storage.
  void Clear() { std::vector<Vector3>().swap(points); }
};

/// A closed triangulated surface addressed by vertex, edge and triangle ids
/// (array indices), and the one owner of its triangles, positions and
/// normals. Every triangle is kept three ways: with its ids sorted and the ids
/// of its edges (triangles, where the edge numbering comes from), as the
/// file has it (fileTriangles, which the output files show) and turned the
/// way the stages need it (orientTriangles). The reader leaves the file's
/// orientation in both lists; Orient turns the stages' one away from the
/// solid. The other views of the surface (half-edges, search adjacency,
/// vertex-to-triangle lists) are derived from this one.
class Surface {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<MeshEdge> edges;
  std::vector<MeshTriangle> triangles;
  /// Three vertex ids per triangle, as the file has them (closed holes alike).
  std::vector<int> fileTriangles;
  /// Three vertex ids per triangle, in the orientation the stages use.
  std::vector<int> orientTriangles;
  /// One unit normal per triangle of orientTriangles (TriangleNormal).
  std::vector<Vector3> normals;

  /// Takes `triangles` (three vertex ids per triangle of triangles, in
  /// order) as the orientation the stages use and recomputes the normals.
  void Orient(std::vector<int> triangles);

  /// Position of vertex v, widened to double.
  Vector3 Position(int v) const {
    const MeshVertex& p = vertices[v];
    return Vector3(p.x, p.y, p.z);
  }

  /// P(a) - P(b), formed in float component by component, then widened.
  Vector3 Difference(int a, int b) const {
    const MeshVertex& p = vertices[a];
    const MeshVertex& q = vertices[b];
    return Vector3(p.x - q.x, p.y - q.y, p.z - q.z);
  }

  /// The vertex of triangle t that is not an end of edge e (the first such
  /// corner in v0, v1, v2 order). Inline: level-set searches ask it at every
  /// step.
  int OppositeVertex(int t, int e) const {
    const MeshTriangle& tri = triangles[t];
    const MeshEdge& edge = edges[e];
    if (tri.v0 != edge.v0 && tri.v0 != edge.v1) return tri.v0;
    if (tri.v1 != edge.v0 && tri.v1 != edge.v1) return tri.v1;
    return tri.v2;
  }

  /// True when eid is one of the three edges of triangle fid.
  bool EdgeOnTriangle(int eid, int fid) const;

  /// The first edge in adjEdges of src that ends at dst, as (id, true);
  /// (0, false) when the two vertices share no edge.
  std::pair<int, bool> EdgeIndex(int src, int dst) const;
};

/// Unit normal of the triangle (a, b, c) of mesh, by the right-hand rule:
/// (P(c) - P(b)) x (P(a) - P(b)).
inline Vector3 TriangleNormal(const Surface& mesh, int a, int b, int c) {
  Vector3 normal = mesh.Difference(c, b) ^ mesh.Difference(a, b);
  Unitize(normal);
  return normal;
}

}  // namespace loomik
