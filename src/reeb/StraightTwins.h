#pragma once

// Two simplified arcs that are each one Reeb arc straight from the same lower
// node to the same upper node, with no regular vertex on either: the
// ownership test of level-set crossings cannot tell them apart, since no
// vertex carries either label. The upper star of the lower vertex tells
// them apart instead: it falls into two sides, one per arc.

#include <vector>

#include "reeb/LoopBasis.h"

namespace loomik {

/// Whether the simplified arc is one Reeb arc straight from its lower node
/// to its upper node, with no regular vertex; a second arc between the same
/// two nodes does not make it so.
bool IsStraightArc(const ReebGraph& graph, const LoopBasis& basis, const SimplifiedArc& arc);

/// For a simplified arc that is one of two straight twins: the edges that
/// go up from its lower vertex on its own side, in the order of the vertex's
/// edge list; every one of them crosses every level of the arc. Edges going
/// up are on one side when a triangle at the lower vertex joins them; the
/// sides are numbered by their first edge in that list, and the k-th twin in
/// the lower node's up list takes side k. Empty for any other arc. Throws
/// FatalError (status 2) when three straight Reeb arcs join the two nodes or
/// the edges going up do not fall into two sides.
std::vector<int> StraightTwinSideEdges(const ReebGraph& graph, const LoopBasis& basis, const SimplifiedArc& arc);

}  // namespace loomik
