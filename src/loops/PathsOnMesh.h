#pragma once

// The simplified arcs of the vertical loops drawn on the surface, with their
// offset twins and separated copies, and one horizontal loop per vertical
// loop.

#include "loops/LoopsOnMesh.h"
#include "reeb/LoopBasis.h"

namespace loomik {

/// For every simplified arc a vertical loop uses: its path from the upper
/// to the lower critical vertex, the offset twin, their point types, and the
/// path points on every mesh edge; then the horizontal loops and the
/// separated copies of the paths, for the loop basis of the graph
/// (ComputeLoopBasis). Warnings go to console. Throws
/// FatalError when a path or a level set cannot be traced.
ArcPathsOnMesh TraceArcPaths(const ReebGraph& graph, const LoopBasis& basis, std::ostream& console);

}  // namespace loomik
