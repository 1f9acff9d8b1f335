#pragma once

#include <cstddef>
#include <vector>

#include "common/EdgeLoop.h"
#include "common/FatalError.h"
#include "mesh/Surface.h"

namespace loomik {

/// The vertices of a loop in travel order: one closed walk over every edge
/// of the loop exactly once (an Euler circuit), as Hierholzer's algorithm
/// finds it starting from the loop's smallest vertex id and always leaving a
/// vertex along its smallest unused edge id. The walk has as many vertices as
/// the loop has edges and returns from the last vertex to the first; a vertex
/// the loop passes twice appears twice. Empty when the edges are not one
/// closed walk: no edge, a vertex on an odd number of them, or pieces that do
/// not meet.
std::vector<int> LoopTravelOrder(const EdgeLoop& loop, const Surface& mesh);

/// The error of a loop whose edges are not one closed walk: "ERROR: <kind>
/// loop <index> is not one closed walk", status 6 (another height direction
/// may give other loops).
FatalError NotOneClosedWalk(const char* kind, std::size_t index);

/// Throws NotOneClosedWalk for the first loop, handle loops first, whose
/// edges are not one closed walk.
void CheckClosedWalks(const std::vector<EdgeLoop>& handleLoops, const std::vector<EdgeLoop>& tunnelLoops,
                      const Surface& mesh);

}  // namespace loomik
