#pragma once

// Tightening of loops already shortened: each group (the handle loops, or the
// tunnel loops) is replaced by the shortest basis of its own homology
// subspace among single cycles through the vertices of its loops and, once
// those give nothing shorter, through the vertices next to them. The
// candidates are kept per subspace (see SubspaceCandidates.h), so a short
// loop of the group's subspace is never crowded out by shorter loops of
// mixed classes.

#include <set>
#include <vector>

#include "common/EdgeLoop.h"
#include "mesh/Surface.h"

namespace loomik {

/// Both groups after tightening.
struct TightLoops {
  std::vector<EdgeLoop> handles;
  std::vector<EdgeLoop> tunnels;
};

/// Tightens both groups of loops (single cycles without stems) on a closed
/// surface. Edges weigh
/// their Euclidean length times fScaleRatio, and edges at the vertices in
/// extraVertices (added by hole closing) as much as all edges together, as
/// in the shortening. The current loops compete as candidates, so no group
/// gets longer; the new loops are single cycles. Searches repeat from the
/// vertices of the loops chosen until a pass changes nothing.
TightLoops TightenLoops(const Surface& mesh, const std::set<int>& extraVertices, float fScaleRatio,
                        const std::vector<EdgeLoop>& handles, const std::vector<EdgeLoop>& tunnels);

}  // namespace loomik
