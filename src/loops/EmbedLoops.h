#pragma once

// Every horizontal and vertical loop as a closed walk along mesh edges that
// follows the loop on one side.

#include "loops/LoopsOnMesh.h"
#include "reeb/LoopBasis.h"

namespace loomik {

/// The closed edge walks of the horizontal loops (beside their level sets)
/// and of the vertical loops (beside the paths of their arcs, from the base
/// vertex round to it again). A walk that fails its check is reported on the
/// console ("NON-VALID H cycle" or "NON-VALID V cycle " and the loop
/// index) and kept. Throws FatalError when a level set or an arc path holds
/// a vertex where it should cross an edge, or a walk cannot go on.
EmbeddedLoops EmbedLoopsAsWalks(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                                std::ostream& console);

}  // namespace loomik
