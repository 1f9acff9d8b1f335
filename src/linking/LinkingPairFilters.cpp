/*
 * Compares node heights to tell whether two spans meet.
 */
#include "linking/LinkingPairFilters.h"

namespace loomik {

bool PairingsOverlap(const ReebGraph& graph, const std::pair<int, int>& a, const std::pair<int, int>& b) {
  // Each pair needs its highest node first; swapped, overlapping spans can fail.
  return graph.Height(b.second) <= graph.Height(a.first) && graph.Height(a.second) <= graph.Height(b.first);
}

}  // namespace loomik
