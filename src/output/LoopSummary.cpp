/*
 * Measures loops edge by edge and formats one line for each, handle loops before tunnel loops,
 * with the numbering restarting at 0 for each kind.
 */
#include "output/LoopSummary.h"

#include <cmath>
#include <sstream>

namespace loomik {

double LoopLength(const EdgeLoop& loop, const Surface& mesh, float ratio) {
  double length = 0;
  for (int e : loop) length += Norm(mesh.Position(mesh.edges[e].v0) - mesh.Position(mesh.edges[e].v1));
  // Scaling the sum once equals scaling every edge: 30000 at ratio 0.0001 gives 3.
  return length * ratio;
}

std::string LoopSummary(const std::vector<EdgeLoop>& tunnelLoops, const std::vector<EdgeLoop>& handleLoops,
                        const Surface& mesh, float ratio) {
  std::ostringstream text;
  auto appendLoops = [&](const char* kind, const std::vector<EdgeLoop>& loops) {
    for (std::size_t i = 0; i < loops.size(); ++i)
      text << kind << " loop " << i << ": " << loops[i].size() << " edges, length "
           << LoopLength(loops[i], mesh, ratio) << '\n';
  };
  appendLoops("handle", handleLoops);
  appendLoops("tunnel", tunnelLoops);
  return text.str();
}

}  // namespace loomik
