#pragma once

// The halfedge polyhedron on which edge annotations are computed: CGAL's
// Polyhedron_3 with item types that carry the spanning-tree fields and the
// per-edge bits, and the builder that fills it from the mesh arrays.
// CGAL headers compile slowly: include this only from the annotation source.

#include <CGAL/HalfedgeDS_default.h>
#include <CGAL/HalfedgeDS_face_base.h>
#include <CGAL/HalfedgeDS_halfedge_base.h>
#include <CGAL/HalfedgeDS_vertex_base.h>
#include <CGAL/Modifier_base.h>
#include <CGAL/Polyhedron_3.h>
#include <CGAL/Polyhedron_incremental_builder_3.h>
#include <CGAL/Simple_cartesian.h>

#include <boost/dynamic_bitset.hpp>
#include <cstddef>
#include <vector>

namespace loomik {

/// Vertex with the mesh vertex id and its place in the primal spanning tree.
template <class Refs, class Point>
struct HalfedgeDS_annotated_vertex_base : CGAL::HalfedgeDS_vertex_base<Refs, CGAL::Tag_true, Point> {
  using Base = CGAL::HalfedgeDS_vertex_base<Refs, CGAL::Tag_true, Point>;
  using Base::Base;

  std::size_t index = 0;                      ///< mesh vertex id
  typename Refs::Vertex_handle parent;        ///< itself for a root; null before
  typename Refs::Halfedge_handle to_parent;   ///< halfedge that reached it, pointing to it
};

/// Halfedge (without previous link) with the tree flags and the edge's bits;
/// both halfedges of an edge hold the same flags and bits.
template <class Refs>
struct HalfedgeDS_annotated_halfedge_base
    : CGAL::HalfedgeDS_halfedge_base<Refs, CGAL::Tag_false, CGAL::Tag_true, CGAL::Tag_true> {
  bool is_in_tree = false;    ///< edge of the dual spanning forest
  bool is_in_cotree = false;  ///< edge of the primal spanning tree
  boost::dynamic_bitset<> annotation;
};

/// Face with its place in the dual spanning forest.
template <class Refs>
struct HalfedgeDS_annotated_face_base : CGAL::HalfedgeDS_face_base<Refs, CGAL::Tag_true> {
  bool is_hole = false;                      ///< added to cover a boundary cycle
  typename Refs::Face_handle parent;         ///< itself for a root; null before
  typename Refs::Halfedge_handle to_parent;  ///< halfedge on the parent's side it was reached across
};

/// Selects the annotated item types for Polyhedron_3.
struct Annotated_polyhedron_items_3 {
  template <class Refs, class Traits>
  struct Vertex_wrapper {
    using Vertex = HalfedgeDS_annotated_vertex_base<Refs, typename Traits::Point_3>;
  };
  template <class Refs, class Traits>
  struct Halfedge_wrapper {
    using Halfedge = HalfedgeDS_annotated_halfedge_base<Refs>;
  };
  template <class Refs, class Traits>
  struct Face_wrapper {
    using Face = HalfedgeDS_annotated_face_base<Refs>;
  };
};

using Annotation_kernel = CGAL::Simple_cartesian<float>;
using Annotated_polyhedron_3 =
    CGAL::Polyhedron_3<Annotation_kernel, Annotated_polyhedron_items_3, CGAL::HalfedgeDS_default>;

/// Fills a polyhedron with the mesh's vertices (x, y, z per vertex in
/// `coords`) and its oriented triangles (three vertex ids each in `tris`).
/// A triangle that repeats a vertex (recorded in `degenerateTriangle`), or
/// one that the library's builder rejects (non-manifold or inconsistently
/// oriented surface, bad vertex id), stops the build: the polyhedron is left
/// empty and `failed` set.
template <class HDS>
class polyhedron_builder : public CGAL::Modifier_base<HDS> {
 public:
  polyhedron_builder(const std::vector<float>& coords, const std::vector<int>& tris) : coords(coords), tris(tris) {}

  void operator()(HDS& hds) override {
    CGAL::Polyhedron_incremental_builder_3<HDS> builder(hds, true);
    builder.begin_surface(coords.size() / 3, tris.size() / 3);
    using Point = typename HDS::Vertex::Point;
    for (std::size_t v = 0; v + 2 < coords.size(); v += 3)
      builder.add_vertex(Point(coords[v], coords[v + 1], coords[v + 2]));
    for (std::size_t t = 0; t + 2 < tris.size() && !builder.error(); t += 3) {
      const int a = tris[t], b = tris[t + 1], c = tris[t + 2];
      // The builder does not check this and would corrupt the surface.
      if (a == b || b == c || a == c) {
        failed = true;
        degenerateTriangle = long(t / 3);
        break;
      }
      builder.begin_facet();
      builder.add_vertex_to_facet(std::size_t(a));
      builder.add_vertex_to_facet(std::size_t(b));
      builder.add_vertex_to_facet(std::size_t(c));
      builder.end_facet();
    }
    if (builder.error()) failed = true;
    if (failed) {
      // A rejected facet leaves half-linked halfedges behind; the rollback
      // removes everything this builder added.
      builder.rollback();
      return;
    }
    builder.end_surface();
  }

  const std::vector<float>& coords;
  const std::vector<int>& tris;
  bool failed = false;
  long degenerateTriangle = -1;
};

}  // namespace loomik
