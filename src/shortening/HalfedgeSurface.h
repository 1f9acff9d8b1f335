#pragma once

// The halfedge structure on which edge annotations are computed, in arrays:
// halfedges in pairs (2e and 2e + 1 are the two sides of edge e), each with
// its next halfedge, the vertex it points to and its face. It is linked
// facet by facet exactly as CGAL's incremental polyhedron builder links a
// list-based polyhedron (the same halfedge pairs in the same order, the same
// halfedge at every vertex and face), so that every traversal below meets
// edges, vertices and faces in the same order as on that polyhedron.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mesh/Surface.h"

namespace loomik {

struct HalfedgeSurface {
  static constexpr int kNone = -1;

  std::vector<int> next;            ///< per halfedge
  std::vector<int> vertex;          ///< per halfedge: the vertex it points to
  std::vector<int> face;            ///< per halfedge; kNone on a border
  std::vector<int> vertexHalfedge;  ///< per vertex: a halfedge pointing to it, kNone when isolated
  std::vector<int> faceHalfedge;    ///< per face
  std::vector<char> faceIsHole;     ///< per face: added to cover a boundary cycle

  static int Opposite(int h) { return h ^ 1; }
  std::size_t EdgeCount() const { return next.size() / 2; }
};

/// Why a build stopped: a triangle repeating a vertex, or triangles that do
/// not form an oriented manifold surface (or name a vertex out of range).
struct HalfedgeBuildResult {
  HalfedgeSurface surface;
  bool failed = false;
  long degenerateTriangle = -1;  ///< the first triangle repeating a vertex, or -1
};

/// Links the vertices and the oriented triangles of the surface into
/// halfedges.
HalfedgeBuildResult BuildHalfedgeSurface(const Surface& mesh);

/// Tree-cotree annotations of the edges of a surface: covers every boundary
/// cycle with a hole face, grows the dual spanning forest (hole faces first,
/// each a root of its own) and the primal spanning tree outside it by
/// depth-first search, and gives the k-th edge in neither tree the unit bit
/// k, dual-forest edges the bits of the generators whose face paths to the
/// root they lie on. Returns r and, per edge, r bits packed in
/// WordsPerEdge(r) 64-bit words (bit k in word k / 64).
struct PackedEdgeAnnotations {
  std::size_t bits = 0;
  std::size_t words = 0;
  std::vector<std::uint64_t> data;  ///< words per edge, edge after edge

  bool Bit(std::size_t edge, std::size_t k) const { return (data[edge * words + k / 64] >> (k % 64)) & 1; }
};
PackedEdgeAnnotations AnnotateEdges(HalfedgeSurface& surface);

}  // namespace loomik
