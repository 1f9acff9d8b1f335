#pragma once

// The reference the linking matrix is checked against: every pair's linking
// number from a projection direction searched for that pair alone.

#include "common/SparseRowMatrix.h"
#include "linking/LinkNumberComputing.h"
#include "linking/LinkedPolygonPairs.h"

namespace loomik::testing {

inline SparseRowMatrix PerPairLinkNumbers(const ReebGraph& graph, const LoopBasis& basis,
                                          const ArcPathsOnMesh& paths, std::ostream& console) {
  SparseRowMatrix linkNumbers(2 * basis.verticalLoops.size());
  LinkNumberPairPolygon link;
  ForEachLinkedPolygonPair(graph, basis, paths, [&](const LinkedPolygonPair& pair) {
    link.ComputeLinkNumberForTwoPolygons(pair.first.Points(), pair.second.Points());
    if (link.linkNumber != 0) linkNumbers[pair.row].emplace_back(pair.column, link.linkNumber);
  }, console);
  return linkNumbers;
}

}  // namespace loomik::testing
