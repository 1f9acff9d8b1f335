#pragma once

#include <vector>

#include "mesh/BoundaryClosing.h"
#include "mesh/Surface.h"

namespace loomik {

/// The connected components of a mesh's triangles. Vertices that no triangle
/// uses belong to none.
struct SurfaceComponents {
  std::vector<int> componentOfVertex;  ///< component id per vertex, -1 for an unused vertex
  int count = 0;                       ///< components are numbered by their lowest vertex id
};

/// Labels the components, joining the two ends of every edge.
SurfaceComponents FindSurfaceComponents(const Surface& mesh);

/// Genus of each component of an oriented surface, each counted as closed
/// after its holes are closed: from its own vertices, edges, triangles and
/// boundary loops (each loop lies in one component).
std::vector<int> ComponentGenera(const Surface& mesh, const SurfaceComponents& components,
                                 const std::vector<BoundaryLoop>& meshBoundaries);

}  // namespace loomik
