// Builds the halfedge structure of the mesh, annotates its edges and copies
// the bits back to the mesh edge ids.

#include "shortening/AnnotationComputation.h"

#include <string>

#include "common/FatalError.h"
#include "common/ProcessTimer.h"
#include "shortening/HalfedgeSurface.h"

namespace loomik {

std::vector<Annotation> ComputeAnnotation(const Surface& mesh, std::ostream& console) {
  HalfedgeBuildResult built = BuildHalfedgeSurface(mesh);
  // Tested before the general failure, so that a repeated vertex is reported with its triangle
  // number and not just as a bad surface.
  if (built.degenerateTriangle >= 0)
    throw FatalError({"ERROR: invalid mesh: triangle " + std::to_string(built.degenerateTriangle) +
                      " repeats a vertex"},
                     kExitBadMesh, ErrorKind::kFinal);
  if (built.failed)
    throw FatalError({"ERROR: invalid mesh: the triangles do not form a consistently oriented manifold surface"},
                     kExitBadMesh, ErrorKind::kFinal);

  console << "Time for computing edge annotation : " << std::endl;
  PackedEdgeAnnotations bits;
  {
    // The block ends the timer's life right after AnnotateEdges, which keeps the halfedge build
    // and the copying below out of the measured time.
    ProcessTimer timer(console);
    bits = AnnotateEdges(built.surface);
  }

  const HalfedgeSurface& surface = built.surface;
  // Indexed by mesh edge id; an edge the halfedge surface does not have keeps an empty annotation.
  std::vector<Annotation> edgeAnnotations(mesh.edges.size());
  for (std::size_t e = 0; e < surface.EdgeCount(); ++e) {
    // Entries 2e and 2e + 1 hold the two ends of surface edge e (6 and 7 for edge 3). Surface
    // edges have their own numbering, so the mesh id is looked up by these ends.
    const int a = surface.vertex[2 * e];
    const int b = surface.vertex[2 * e + 1];
    const auto [edgeId, found] = mesh.EdgeIndex(a, b);
    if (!found) throw FatalError({"EDGE NOT MATCHED in ANNOTATION COMPUTATION"}, kExitShortening);
    Annotation annotation(bits.bits);
    for (std::size_t k = 0; k < bits.bits; ++k) annotation[k] = bits.Bit(e, k) ? 1 : 0;
    edgeAnnotations[std::size_t(edgeId)] = std::move(annotation);
  }
  return edgeAnnotations;
}

}  // namespace loomik
