// The one translation unit that includes CGAL's side test of a closed surface:
// which components of a closed surface enclose which.

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>

#include <map>

#include "common/FatalError.h"
#include "mesh/SolidSide.h"

namespace loomik {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

Kernel::Point_3 PointOf(const MeshVertex& v) { return Kernel::Point_3(v.x, v.y, v.z); }

/// The closed surface of one component, from its triangles.
SurfaceMesh ComponentSurface(const Surface& mesh, const std::vector<int>& tris, const std::vector<int>& triangles) {
  SurfaceMesh surface;
  // A closed surface of F triangles has 3F/2 edges and, near enough, F/2 vertices.
  surface.reserve(triangles.size() / 2 + 3, 3 * triangles.size() / 2, triangles.size());
  std::vector<SurfaceMesh::Vertex_index> vertexOf(mesh.vertices.size());
  auto vertex = [&](int v) {
    SurfaceMesh::Vertex_index& at = vertexOf[std::size_t(v)];
    if (at == SurfaceMesh::null_vertex()) at = surface.add_vertex(PointOf(mesh.vertices[std::size_t(v)]));
    return at;
  };
  for (const int t : triangles) {
    const int* c = &tris[3 * std::size_t(t)];
    if (surface.add_face(vertex(c[0]), vertex(c[1]), vertex(c[2])) == SurfaceMesh::null_face())
      throw FatalError({"ERROR: a component of the closed surface cannot be built to test what it encloses"},
                       kExitInternal);
  }
  if (!CGAL::is_closed(surface))
    throw FatalError({"ERROR: a component of the closed surface is not closed where it is tested"}, kExitInternal);
  return surface;
}

}  // namespace

std::vector<bool> Encloses(const Surface& mesh, const std::vector<int>& tris, const std::vector<int>& componentOfVertex,
                           const std::vector<int>& componentOfTriangle, const std::vector<std::pair<int, int>>& pairs) {
  // The triangles of every enclosing candidate and the vertices of every
  // component tested, gathered in one pass each.
  std::map<int, std::vector<int>> trianglesOf, verticesOf;
  for (const auto& [outer, inner] : pairs) {
    trianglesOf[outer];
    verticesOf[inner];
  }
  for (std::size_t t = 0; t < componentOfTriangle.size(); ++t) {
    const auto it = trianglesOf.find(componentOfTriangle[t]);
    if (it != trianglesOf.end()) it->second.push_back(int(t));
  }
  for (std::size_t v = 0; v < componentOfVertex.size(); ++v) {
    const auto it = verticesOf.find(componentOfVertex[v]);
    if (it != verticesOf.end()) it->second.push_back(int(v));
  }

  std::vector<bool> result(pairs.size(), false);
  for (const auto& [outer, triangles] : trianglesOf) {
    const SurfaceMesh surface = ComponentSurface(mesh, tris, triangles);
    const CGAL::Side_of_triangle_mesh<SurfaceMesh, Kernel> side(surface);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      if (pairs[k].first != outer) continue;
      // The first vertex not on the outer surface tells (components may touch).
      for (const int v : verticesOf[pairs[k].second]) {
        const CGAL::Bounded_side where = side(PointOf(mesh.vertices[std::size_t(v)]));
        if (where == CGAL::ON_BOUNDARY) continue;
        result[k] = where == CGAL::ON_BOUNDED_SIDE;
        break;
      }
    }
  }
  return result;
}

}  // namespace loomik
