#pragma once

#include <string>
#include <vector>

#include "common/EdgeLoop.h"
#include "mesh/Surface.h"

namespace loomik {

/// Length of a loop: the sum of its edge lengths times ratio (the driver
/// passes 1/10000, giving lengths in the units of the input file).
double LoopLength(const EdgeLoop& loop, const Surface& mesh, float ratio);

/// One line per loop, handle loops first, as the run reports them on the
/// console: "handle loop 0: 16 edges, length 2.49716".
std::string LoopSummary(const std::vector<EdgeLoop>& tunnelLoops, const std::vector<EdgeLoop>& handleLoops,
                        const Surface& mesh, float ratio);

}  // namespace loomik
