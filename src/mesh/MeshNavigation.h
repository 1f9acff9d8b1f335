#pragma once

// Steps around a mesh by ids: the other end of an edge, the vertex two edges
// share, the triangle across an edge, the edge of a triangle between two of
// its corners. Every stage that walks over the surface uses these, so that
// one meaning of "across" and "shared" holds everywhere. A query that finds
// nothing returns -1; callers on a closed manifold mesh never see it.

#include "mesh/Surface.h"

namespace loomik {

/// Whether v is an end of edge e.
inline bool HasEnd(const MeshEdge& e, int v) { return e.v0 == v || e.v1 == v; }

/// The end of edge e that is not v (v must be an end of e).
inline int OtherEnd(const MeshEdge& e, int v) { return e.v0 == v ? e.v1 : e.v0; }

/// The end of edge a that is also an end of edge b (a.v1 when they share none).
inline int SharedVertex(const MeshEdge& a, const MeshEdge& b) {
  return HasEnd(b, a.v0) ? a.v0 : a.v1;
}

/// Whether v is a corner of triangle t.
inline bool HasCorner(const MeshTriangle& t, int v) { return t.v0 == v || t.v1 == v || t.v2 == v; }

/// The triangle on the other side of edge e from triangle t (-1 on a boundary).
inline int TriangleAcross(const Surface& mesh, int e, int t) {
  const MeshEdge& edge = mesh.edges[e];
  return edge.adjTriangles[0] == t ? edge.adjTriangles[1] : edge.adjTriangles[0];
}

/// The edge of triangle t that joins its corners a and b; -1 when there is
/// none. Read off the triangle's own corners (e01 joins v0 and v1, and so
/// on), without looking up its edges.
inline int TriangleEdge(const Surface& mesh, int t, int a, int b) {
  const MeshTriangle& tri = mesh.triangles[t];
  auto joins = [&](int u, int v) { return (a == u && b == v) || (a == v && b == u); };
  if (joins(tri.v0, tri.v1)) return tri.e01;
  if (joins(tri.v1, tri.v2)) return tri.e12;
  if (joins(tri.v0, tri.v2)) return tri.e02;
  return -1;
}

/// The triangle on edge e that has v as a corner; -1 when neither has.
inline int TriangleWithVertex(const Surface& mesh, int e, int v) {
  for (const int t : mesh.edges[e].adjTriangles)
    if (t >= 0 && HasCorner(mesh.triangles[t], v)) return t;
  return -1;
}

/// The triangle on edge e that also has edge other; -1 when neither has.
inline int TriangleWithEdge(const Surface& mesh, int e, int other) {
  for (const int t : mesh.edges[e].adjTriangles)
    if (t >= 0 && mesh.EdgeOnTriangle(other, t)) return t;
  return -1;
}

}  // namespace loomik
