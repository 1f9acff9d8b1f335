// The one translation unit that includes CGAL's polygon mesh processing:
// which components of a closed surface enclose which.

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Surface_mesh.h>

#include "common/FatalError.h"
#include "mesh/SolidSide.h"

namespace loomik {

std::vector<int> EnclosingComponents(const _SimpleMesh& mesh, const std::vector<int>& tris,
                                     const std::vector<int>& componentOfTriangle, int count) {
  using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
  using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
  using Vertex = SurfaceMesh::Vertex_index;
  using Face = SurfaceMesh::Face_index;

  // Only the vertices the triangles use: CGAL expects no isolated vertex.
  SurfaceMesh surface;
  std::vector<Vertex> vertexOf(mesh.vecVertex.size());
  std::vector<char> used(mesh.vecVertex.size(), 0);
  for (const int v : tris) used[std::size_t(v)] = 1;
  for (std::size_t v = 0; v < used.size(); ++v) {
    if (!used[v]) continue;
    const _SimpleMeshVertex& p = mesh.vecVertex[v];
    vertexOf[v] = surface.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
  }
  std::vector<Face> faces;
  faces.reserve(tris.size() / 3);
  for (std::size_t c = 0; c + 2 < tris.size(); c += 3) {
    const Face f = surface.add_face(vertexOf[std::size_t(tris[c])], vertexOf[std::size_t(tris[c + 1])],
                                    vertexOf[std::size_t(tris[c + 2])]);
    if (f == SurfaceMesh::null_face())
      throw FatalError({"ERROR: the closed surface cannot be built to compare its components"}, kExitInternal);
    faces.push_back(f);
  }
  if (!CGAL::is_closed(surface))
    throw FatalError({"ERROR: the surface is not closed where its components are compared"}, kExitInternal);

  auto cgalComponent = surface.add_property_map<Face, std::size_t>("f:component", 0).first;
  auto volumeId = surface.add_property_map<Face, std::size_t>("f:volume", 0).first;
  std::vector<std::size_t> levels;
  CGAL::Polygon_mesh_processing::volume_connected_components(
      surface, volumeId,
      CGAL::parameters::face_connected_component_map(cgalComponent)
          .nesting_levels(std::ref(levels))
          .do_orientation_tests(false));

  std::vector<int> enclosing(std::size_t(count), 0);
  for (std::size_t t = 0; t < faces.size(); ++t) {
    const std::size_t c = cgalComponent[faces[t]];
    if (c < levels.size()) enclosing[std::size_t(componentOfTriangle[t])] = int(levels[c]);
  }
  return enclosing;
}

}  // namespace loomik
