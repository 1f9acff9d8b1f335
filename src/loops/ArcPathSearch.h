#pragma once

// The route of a simplified arc across the mesh: from the arc's upper
// critical vertex down to its lower one, through mesh edges whose level-set
// crossings belong to the arc.

#include <vector>

#include "mesh/Surface.h"
#include "reeb/LoopBasis.h"

namespace loomik {

/// The route of one arc as point types: vertex high first, vertex low last,
/// and between them an edge point for every crossed edge, consecutive entries on a
/// common triangle.
struct ArcPathTypes {
  std::vector<PointType> types;
  /// The arc is a single Reeb arc (no regular vertex maps to it) and its
  /// route crosses edges; such an arc is a poor place for a level set.
  bool special = false;
};

/// Route of simplified arc `arc`: the mesh edge joining its two critical
/// vertices when that edge belongs to the arc, otherwise the breadth-first
/// search below; one of two straight twins searches from its own side of the
/// lower vertex only. Throws FatalError: status 2 when straight twins cannot
/// be told apart, status 6 when the search cannot start or cannot reach the
/// upper vertex.
ArcPathTypes TraceArcPath(const ReebGraph& graph, const LoopBasis& basis, int arc);

/// Breadth-first search over the mesh edges that lie in the arc's height
/// range and whose crossings belong to it, from the edges at the lower
/// vertex until an edge in a triangle at the upper vertex; returns the point
/// types of the route (the start edge at the lower vertex is not crossed).
/// `special` marks an arc that is a single Reeb arc. Throws FatalError
/// (status 6) when no edge at the lower vertex starts the search or the
/// search ends without reaching the upper vertex.
std::vector<PointType> TracePathAcrossEdges(const ReebGraph& graph, const LoopBasis& basis, const SimplifiedArc& simplifiedArc,
                                            bool special);

}  // namespace loomik
