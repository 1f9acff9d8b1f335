#pragma once

namespace loomik {

// The height order of the mesh vertices: u lies below v when h(u) < h(v), or
// the heights are equal and u < v. Ties broken by index make it a strict total
// order, so no two vertices are level and every stage of the Reeb graph sees
// the same critical structure. Every comparison of vertex heights in the Reeb
// graph and the stages built on it goes through here.

/// Whether vertex u of height hu lies below vertex v of height hv.
inline bool IsBelow(int u, double hu, int v, double hv) { return hu < hv || (hu == hv && u < v); }

/// Whether vertex u lies below vertex v, heights read from h.
inline bool IsBelow(const double* h, int u, int v) { return IsBelow(u, h[u], v, h[v]); }

}  // namespace loomik
