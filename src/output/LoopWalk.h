#pragma once

#include <vector>

#include "common/EdgeLoop.h"
#include "mesh/SimpleMesh.h"

namespace loomik {

/// The vertices of a loop in travel order: one closed walk over every edge
/// of the loop exactly once (an Euler circuit), as Hierholzer's algorithm
/// finds it starting from the loop's smallest vertex id and always leaving a
/// vertex along its smallest unused edge id. The walk has as many vertices as
/// the loop has edges and returns from the last vertex to the first; a vertex
/// the loop passes twice appears twice. Empty when the edges are not one
/// closed walk: no edge, a vertex on an odd number of them, or pieces that do
/// not meet.
std::vector<int> LoopTravelOrder(const EdgeLoop& loop, const _SimpleMesh& mesh);

}  // namespace loomik
