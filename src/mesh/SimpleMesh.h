#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/Console.h"
#include "mesh/Vector3.h"

namespace loomik {

/// One mesh vertex: position (scaled by the reader) and incident edge ids in
/// increasing order.
struct _SimpleMeshVertex {
  float x = 0, y = 0, z = 0;
  std::vector<int> adjEdges;
};

/// One undirected edge, v0 < v1 (equal only for an edge of a degenerate
/// triangle). AdjTri[0] is the first triangle using the edge, AdjTri[1] the
/// last further one (-1 while there is none); AdjTriNum counts all of them.
struct _SimpleMeshEdge {
  int v0 = -1, v1 = -1;
  int AdjTri[2] = {-1, -1};
  int AdjTriNum = -1;
};

/// One triangle with its vertex ids sorted ascending and the ids of the edges
/// on its sorted vertex pairs. Orientation lives in the oriented triangle list.
struct _SimpleMeshTriangle {
  int v0 = -1, v1 = -1, v2 = -1;
  int e01 = -1, e12 = -1, e02 = -1;

  /// Sorts v0, v1, v2 ascending; the edge fields are left alone.
  void sortVertices() {
    if (v0 > v1) std::swap(v0, v1);
    if (v2 < v1) std::swap(v1, v2);
    if (v0 > v1) std::swap(v0, v1);
  }
};

/// Where a point of a polygon on the surface lies: (v, 0) is mesh vertex v,
/// (e, 1) a point inside mesh edge e, (t, 2) a point inside triangle t.
using PointType = std::pair<int, int>;

/// An ordered list of points: a polyline, or a closed polygon whose last point
/// repeats the first.
struct _Polygon {
  std::vector<Vector3> vecPoints;

  /// Empties the list and releases its storage.
  void Clear() { std::vector<Vector3>().swap(vecPoints); }
};

/// Triangle mesh addressed by vertex, edge and triangle ids (array indices).
/// The per-triangle normals belong to the caller; the mesh only points to them.
class _SimpleMesh {
 public:
  std::vector<_SimpleMeshVertex> vecVertex;
  std::vector<_SimpleMeshEdge> vecEdge;
  std::vector<_SimpleMeshTriangle> vecTriangle;
  std::vector<Vector3>* meshNormalPtr = nullptr;

  /// Stores the (non-owning) handle to the per-triangle normals.
  void SetMeshNormalPtr(std::vector<Vector3>* inPtr) { meshNormalPtr = inPtr; }

  /// Position of vertex v, widened to double.
  Vector3 Position(int v) const {
    const _SimpleMeshVertex& p = vecVertex[v];
    return Vector3(p.x, p.y, p.z);
  }

  /// P(a) - P(b), formed in float component by component, then widened.
  Vector3 Difference(int a, int b) const {
    const _SimpleMeshVertex& p = vecVertex[a];
    const _SimpleMeshVertex& q = vecVertex[b];
    return Vector3(p.x - q.x, p.y - q.y, p.z - q.z);
  }

  /// The triangle on edge e0 that has vertex opp_v: AdjTri[0] when it holds
  /// the vertex, else AdjTri[1] unchecked (-1 on a boundary edge).
  int TriangleAdjacentToOneEdgesOneVertex(int e0, int opp_v) const;

  /// The vertex of triangle t that is not an end of edge e (the first such
  /// corner in v0, v1, v2 order).
  int OppositeVertex(int t, int e) const;

  /// True when eid is one of the three edges of triangle fid.
  bool EdgeOnTriangle(int eid, int fid) const;

  /// Of the two edges of triangle nTriangleIdx other than eid_y, the one that
  /// has dist_y as an end (the third edge when the first candidate does not).
  /// src_x is not consulted.
  void EdgeConnectingTwoVertices(int src_x, int dist_y, int eid_y, int nTriangleIdx,
                                 int& outEdge) const;

  /// The first edge in adjEdges of src that ends at dst, as (id, true);
  /// (0, false) when the two vertices share no edge.
  std::pair<int, bool> EdgeIndex(int src, int dst) const;

  /// Fills this (empty) mesh from an OFF file, scaling every coordinate by
  /// fEnlargeFactor; a face of n > 3 vertices becomes the fan (v0, vi, vi+1).
  /// Appends one unit normal per triangle to meshNormal and each triangle's
  /// three vertex ids, in the file's orientation, to OrientTriangles. Throws
  /// FatalError: status 4 when the file cannot be opened or is not a regular
  /// file, status 5 at the first line that cannot be used (naming it), when
  /// the file holds fewer lines than its header announces, or no triangle.
  /// Prints "Reading input file <name>" on console first, and one warning
  /// when something follows the last face.
  void LoadMeshInOFFformat(std::vector<Vector3>& meshNormal, const std::string& fileName,
                           std::vector<int>& OrientTriangles, float fEnlargeFactor,
                           std::ostream& console = NullConsole());
};

/// Unit normal of the triangle (a, b, c) of mesh, by the right-hand rule:
/// (P(c) - P(b)) x (P(a) - P(b)).
inline Vector3 TriangleNormal(const _SimpleMesh& mesh, int a, int b, int c) {
  Vector3 normal = mesh.Difference(c, b) ^ mesh.Difference(a, b);
  unitize(normal);
  return normal;
}

}  // namespace loomik
