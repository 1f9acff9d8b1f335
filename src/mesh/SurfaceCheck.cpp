/*
 * Rejects a mesh that is not a consistently oriented surface by throwing at the first broken rule.
 * The passes build on each other: triangles are tested for distinct corners, then edges for their
 * triangle count and direction, and only then are vertices tested by walking around them. That
 * walk relies on the earlier passes, since it needs exactly two edges of a triangle at a vertex
 * and at most two triangles at an edge.
 */
#include "mesh/SurfaceCheck.h"

#include "common/FatalError.h"

namespace loomik {
namespace {

[[noreturn]] void Refuse(const std::string& fileName, const std::string& what) {
  throw FatalError({"ERROR: invalid mesh in <" + fileName + ">: " + what}, kExitBadMesh, ErrorKind::kFinal);
}

std::string EdgeName(const MeshEdge& e) {
  return "edge (" + std::to_string(e.v0) + ", " + std::to_string(e.v1) + ")";
}

std::string TriangleName(const std::vector<int>& orient, int t) {
  const std::size_t i = 3 * std::size_t(t);
  return "(" + std::to_string(orient[i]) + " " + std::to_string(orient[i + 1]) + " " +
         std::to_string(orient[i + 2]) + ")";
}

/// True when triangle t, in its file orientation, runs from a to b.
bool RunsFromTo(const std::vector<int>& orient, int t, int a, int b) {
  const std::size_t i = 3 * std::size_t(t);
  // The modulo closes the cycle: (4 7 9) runs from 4 to 7, from 7 to 9 and from 9 to 4.
  for (int k = 0; k < 3; ++k)
    if (orient[i + k] == a && orient[i + (k + 1) % 3] == b) return true;
  return false;
}

/// The edge of triangle t other than e that has vertex v as an end.
int OtherEdgeAt(const Surface& mesh, int t, int e, int v) {
  const MeshTriangle& tri = mesh.triangles[t];
  for (int candidate : {tri.e01, tri.e12, tri.e02}) {
    const MeshEdge& c = mesh.edges[candidate];
    if (candidate != e && (c.v0 == v || c.v1 == v)) return candidate;
  }
  return -1;
}

/// Number of triangles met walking around vertex v from one of its edges
/// (a boundary edge when there is one) across the edges at v.
int TrianglesInFirstFan(const Surface& mesh, int v, int trianglesAtV) {
  const std::vector<int>& edges = mesh.vertices[v].adjEdges;
  // Needs a vertex with at least one edge; the caller skips unused vertices first.
  int start = edges.front();
  // An open fan must be entered at its border. Started in the middle, the one-way walk would stop
  // at one end and miss the triangles on the other side.
  for (int e : edges)
    if (mesh.edges[e].triangleCount == 1) {
      start = e;
      break;
    }
  int e = start, t = mesh.edges[start].adjTriangles[0], visited = 0;
  while (visited < trianglesAtV) {
    ++visited;
    const int next = OtherEdgeAt(mesh, t, e, v);
    // Back at the first edge, a closed fan is complete; an open one ends at its second boundary
    // edge, tested below.
    if (next == start) break;
    const MeshEdge& n = mesh.edges[next];
    if (n.triangleCount == 1) break;
    t = (n.adjTriangles[0] == t) ? n.adjTriangles[1] : n.adjTriangles[0];
    e = next;
  }
  return visited;
}

}  // namespace

void CheckOrientedSurface(const Surface& mesh, const std::string& fileName) {
  const std::vector<int>& tris = mesh.fileTriangles;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const MeshTriangle& tri = mesh.triangles[t];
    // The ids are sorted, so equal ones are neighbours and two comparisons suffice.
    if (tri.v0 == tri.v1 || tri.v1 == tri.v2)
      Refuse(fileName, "triangle " + TriangleName(tris, int(t)) + " repeats vertex " +
                           std::to_string(tri.v1) + "; a triangle needs three distinct vertices");
  }

  for (const MeshEdge& e : mesh.edges) {
    if (e.triangleCount > 2)
      Refuse(fileName, EdgeName(e) + " lies in " + std::to_string(e.triangleCount) +
                           " triangles; an edge may lie in at most two (non-manifold edge)");
    // Exactly one of the two triangles may run from v0 to v1. For edge (0, 1), triangles (0 1 2)
    // and (1 0 3) pass, while (0 1 2) and (0 1 3) are refused.
    if (e.triangleCount == 2 && RunsFromTo(tris, e.adjTriangles[0], e.v0, e.v1) ==
                                RunsFromTo(tris, e.adjTriangles[1], e.v0, e.v1))
      Refuse(fileName, "the triangles " + TriangleName(tris, e.adjTriangles[0]) + " and " +
                           TriangleName(tris, e.adjTriangles[1]) + " run along " + EdgeName(e) +
                           " in the same direction; neighbouring faces must be oriented consistently "
                           "(an inconsistently oriented or non-orientable surface)");
  }

  for (int v = 0; v < int(mesh.vertices.size()); ++v) {
    // Each triangle at v has two of its edges at v.
    int trianglesAtV = 0;
    for (int e : mesh.vertices[v].adjEdges) trianglesAtV += mesh.edges[e].triangleCount;
    trianglesAtV /= 2;
    if (trianglesAtV == 0) continue;  // an unused vertex
    // Two closed fans of four triangles touching at v give a count of 8, but the walk returns to
    // its start after 4.
    if (TrianglesInFirstFan(mesh, v, trianglesAtV) != trianglesAtV)
      Refuse(fileName, "the triangles around vertex " + std::to_string(v) +
                           " do not form a single fan; the surface pinches there (non-manifold vertex)");
  }
}

}  // namespace loomik
