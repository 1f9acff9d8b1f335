#pragma once

// Tree-cotree Z2 annotations of the edges of an annotated polyhedron.
// Include only from the annotation source (it pulls in CGAL).

#include <vector>

#include "shortening/AnnotatedPolyhedron.h"

namespace loomik {

/// The four steps of the annotation, run in order by annotate_edges.
class Polyhedron_annotator_3 {
 public:
  using Polyhedron = Annotated_polyhedron_3;
  using Vertex_handle = Polyhedron::Vertex_handle;
  using Halfedge_handle = Polyhedron::Halfedge_handle;
  using Face_handle = Polyhedron::Face_handle;

  explicit Polyhedron_annotator_3(Polyhedron& polyhedron) : m_polyhedron(polyhedron) {}

  /// Covers every boundary cycle with a new face marked as a hole.
  void fill_holes() {
    for (auto f = m_polyhedron.facets_begin(); f != m_polyhedron.facets_end(); ++f) f->is_hole = false;
    for (auto h = m_polyhedron.halfedges_begin(); h != m_polyhedron.halfedges_end(); ++h) {
      if (!h->is_border()) continue;
      m_polyhedron.fill_hole(h);
      h->face()->is_hole = true;
    }
  }

  /// Spanning forest of the faces across edges, by depth-first search: every
  /// hole face is the root of its own tree and no tree runs through a hole;
  /// then one root per remaining component (the first face of a closed
  /// surface). Flags the crossed edges `is_in_tree`.
  void compute_dual_tree() {
    for (auto h = m_polyhedron.halfedges_begin(); h != m_polyhedron.halfedges_end(); ++h) h->is_in_tree = false;
    for (auto f = m_polyhedron.facets_begin(); f != m_polyhedron.facets_end(); ++f) {
      f->parent = Face_handle();
      f->to_parent = Halfedge_handle();
    }
    m_reached_faces.clear();
    m_reached_faces.reserve(m_polyhedron.size_of_facets());
    std::vector<Face_handle> stack;
    stack.reserve(m_polyhedron.size_of_facets());
    auto grow = [&](Face_handle root) {
      root->parent = root;
      m_reached_faces.push_back(root);
      stack.push_back(root);
      while (!stack.empty()) {
        const Face_handle p = stack.back();
        stack.pop_back();
        Halfedge_handle h = p->halfedge();
        do {
          const Face_handle q = h->opposite()->face();
          if (!q->is_hole && q->parent == Face_handle()) {
            q->parent = p;
            q->to_parent = h;
            m_reached_faces.push_back(q);
            stack.push_back(q);
            h->is_in_tree = h->opposite()->is_in_tree = true;
          }
          h = h->next();
        } while (h != p->halfedge());
      }
    };
    for (auto f = m_polyhedron.facets_begin(); f != m_polyhedron.facets_end(); ++f)
      if (f->is_hole) grow(f);
    for (auto f = m_polyhedron.facets_begin(); f != m_polyhedron.facets_end(); ++f)
      if (f->parent == Face_handle()) grow(f);
  }

  /// Spanning tree of the vertices along edges outside the dual forest, by
  /// depth-first search; flags its edges `is_in_cotree`. A vertex on no
  /// triangle is a tree of its own.
  void compute_dual_cotree() {
    for (auto h = m_polyhedron.halfedges_begin(); h != m_polyhedron.halfedges_end(); ++h) h->is_in_cotree = false;
    for (auto v = m_polyhedron.vertices_begin(); v != m_polyhedron.vertices_end(); ++v) {
      v->parent = Vertex_handle();
      v->to_parent = Halfedge_handle();
    }
    std::vector<Vertex_handle> stack;
    stack.reserve(m_polyhedron.size_of_vertices());
    for (auto v = m_polyhedron.vertices_begin(); v != m_polyhedron.vertices_end(); ++v) {
      if (v->parent != Vertex_handle()) continue;
      v->parent = v;
      stack.push_back(v);
      while (!stack.empty()) {
        const Vertex_handle u = stack.back();
        stack.pop_back();
        const Halfedge_handle start = u->halfedge();
        if (start == Halfedge_handle()) continue;
        Halfedge_handle h = start;  // runs over the halfedges pointing to u
        do {
          if (!h->is_in_tree) {
            const Vertex_handle w = h->opposite()->vertex();
            if (w->parent == Vertex_handle()) {
              w->parent = u;
              w->to_parent = h;
              stack.push_back(w);
              h->is_in_cotree = h->opposite()->is_in_cotree = true;
            }
          }
          h = h->next()->opposite();
        } while (h != start);
      }
    }
  }

  /// Gives generator k (the k-th edge in neither tree) the unit bit k, and
  /// every dual-forest edge bit k when it lies on the tree path from exactly
  /// one of the two faces of generator k to its root; primal tree edges stay
  /// zero. Faces are taken leaves first and the edge to a face's parent gets
  /// the sum of the face's other edges: the same bits as flipping along the
  /// root paths, in time linear in the number of faces instead of in the
  /// number of generators times the tree depth.
  void compute_annotations() {
    std::size_t r = 0;
    for (auto e = m_polyhedron.edges_begin(); e != m_polyhedron.edges_end(); ++e)
      if (!e->is_in_tree && !e->is_in_cotree) ++r;
    for (auto h = m_polyhedron.halfedges_begin(); h != m_polyhedron.halfedges_end(); ++h) {
      h->annotation.resize(r);
      h->annotation.reset();
    }
    std::size_t k = 0;
    for (auto e = m_polyhedron.edges_begin(); e != m_polyhedron.edges_end(); ++e) {
      if (e->is_in_tree || e->is_in_cotree) continue;
      e->annotation.set(k);
      e->opposite()->annotation.set(k);
      ++k;
    }
    boost::dynamic_bitset<> sum(r);
    for (auto it = m_reached_faces.rbegin(); it != m_reached_faces.rend(); ++it) {
      const Face_handle f = *it;
      if (f->parent == f) continue;
      const Halfedge_handle across = f->to_parent->opposite();  // on f's side
      sum.reset();
      Halfedge_handle h = f->halfedge();
      do {
        if (h != across) sum ^= h->annotation;
        h = h->next();
      } while (h != f->halfedge());
      across->annotation = sum;
      f->to_parent->annotation = sum;
    }
  }

  Polyhedron& m_polyhedron;

 private:
  std::vector<Face_handle> m_reached_faces;  ///< faces in the order the dual forest reached them
};

/// Annotates every edge of the polyhedron: fill_holes, compute_dual_tree,
/// compute_dual_cotree, compute_annotations.
inline void annotate_edges(Annotated_polyhedron_3& polyhedron) {
  Polyhedron_annotator_3 annotator(polyhedron);
  annotator.fill_holes();
  annotator.compute_dual_tree();
  annotator.compute_dual_cotree();
  annotator.compute_annotations();
}

}  // namespace loomik
