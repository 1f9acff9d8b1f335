// The only source that compiles CGAL: builds the halfedge polyhedron of the
// mesh, annotates its edges and copies the bits back to the mesh edge ids.

#include "shortening/AnnotationComputation.h"

#include <string>

#include "common/FatalError.h"
#include "common/ProcessTimer.h"
#include "shortening/AnnotatedPolyhedron.h"
#include "shortening/PolyhedronAnnotator.h"

namespace loomik {

void ComputeAnnotation(const _SimpleMesh& inMesh, std::vector<Annotation_Type>& vecEdgeAnno,
                       const std::vector<int>& tris, std::ostream& console) {
  std::vector<float> coords;
  coords.reserve(3 * inMesh.vecVertex.size());
  for (const _SimpleMeshVertex& v : inMesh.vecVertex) {
    coords.push_back(v.x);
    coords.push_back(v.y);
    coords.push_back(v.z);
  }

  Annotated_polyhedron_3 polyhedron;
  polyhedron_builder<Annotated_polyhedron_3::HalfedgeDS> builder(coords, tris);
  polyhedron.delegate(builder);
  if (builder.degenerateTriangle >= 0)
    throw FatalError({"ERROR: invalid mesh: triangle " + std::to_string(builder.degenerateTriangle) +
                      " repeats a vertex"},
                     kExitBadMesh);
  if (builder.failed)
    throw FatalError({"ERROR: invalid mesh: the triangles do not form a consistently oriented manifold surface"},
                     kExitBadMesh);

  console << "Time for computing edge annotation : " << std::endl;
  {
    ProcessTimer timer(console);
    annotate_edges(polyhedron);
  }

  std::size_t index = 0;
  for (auto v = polyhedron.vertices_begin(); v != polyhedron.vertices_end(); ++v) v->index = index++;

  vecEdgeAnno.clear();
  vecEdgeAnno.resize(inMesh.vecEdge.size());
  for (auto e = polyhedron.edges_begin(); e != polyhedron.edges_end(); ++e) {
    const int a = int(e->vertex()->index);
    const int b = int(e->opposite()->vertex()->index);
    const auto [edgeId, found] = inMesh.EdgeIndex(a, b);
    if (!found) throw FatalError({"EDGE NOT MATCHED in ANNOTATION COMPUTATION"}, kExitShortening);
    Annotation_Type bits(e->annotation.size());
    for (std::size_t k = 0; k < bits.size(); ++k) bits[k] = e->annotation[k] ? 1 : 0;
    vecEdgeAnno[std::size_t(edgeId)] = std::move(bits);
  }
}

}  // namespace loomik
