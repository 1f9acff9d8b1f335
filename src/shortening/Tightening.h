#pragma once

// Tightening of loops already shortened: each group (the handle loops, or the
// tunnel loops) is replaced by the shortest basis of its own homology
// subspace among the loops that the shortest-path tree of any vertex closes
// with one non-tree edge, or by one as short. Only loops of the group's
// subspace compete, so a short loop of the subspace is never crowded out by
// shorter loops of mixed classes. Every loop of the subspace crosses one of
// the other group's loops an odd number of times; a loop that needs at
// least the group's lengths to cross it needs no search at all, and the
// searches from the vertices of the others run in the cover of the surface
// where exactly the walks of the subspace close. Only where those show
// nothing (their shorter walks are no single cycles) is every vertex nearby
// searched.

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
/// their Euclidean length times scaleRatio, and edges at the vertices in
/// extraVertices (added by hole closing) as much as all edges together, as
/// in the shortening. The current loops compete as candidates, so no group
/// gets longer; the new loops are single cycles.
TightLoops TightenLoops(const Surface& mesh, const std::set<int>& extraVertices, float scaleRatio,
                        const std::vector<EdgeLoop>& handles, const std::vector<EdgeLoop>& tunnels);

}  // namespace loomik
