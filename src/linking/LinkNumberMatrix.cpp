#include "linking/LinkNumberMatrix.h"

#include <utility>

#include "linking/InverseLinkNumberMatrix.h"
#include "linking/LinkNumberComputing.h"
#include "linking/LinkedPolygonPairs.h"

namespace loomik {

LinkingMatrices LinkNumberMatrixComputing(const trovReebGraph& graph, const ArcPathsOnMesh& paths) {
  const int g = int(graph.initVerticalLoops.size());
  LinkingMatrices result;
  result.linkNumbersMatrix.resize(2 * std::size_t(g));

  // Every row receives its columns in increasing order, so appending keeps
  // it sorted.
  LinkNumberPairPolygon linkComputer;
  ForEachLinkedPolygonPair(graph, paths, [&](const LinkedPolygonPair& pair) {
    linkComputer.ComputeLinkNumberForTwoPolygons(pair.first, pair.second);
    if (linkComputer._link_number != 0)
      result.linkNumbersMatrix[pair.row].emplace_back(pair.column, linkComputer._link_number);
  });

  InverseLinkNumberMatrix invComputing;
  invComputing.SetMatrixHalfDim(g);
  invComputing.SetOrgMatrix(result.linkNumbersMatrix);
  invComputing.ComputeInverseMatrix();
  result.invLinkNumbersMatrix = std::move(invComputing.inv_mat);
  return result;
}

}  // namespace loomik
