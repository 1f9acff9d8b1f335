#include "linking/LinkNumberMatrix.h"

#include <optional>
#include <utility>

#include "linking/InverseLinkNumberMatrix.h"
#include "linking/LinkNumberComputing.h"
#include "linking/LinkedPolygonPairs.h"

namespace loomik {

SparseRowMatrix LinkNumbersInFrame(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                                   const ProjectionFrame& frame, std::ostream& console) {
  SparseRowMatrix linkNumbers(2 * basis.verticalLoops.size());
  // One projection serves every pair; a pair for which it is degenerate
  // gets a direction of its own. Every row receives its columns in
  // increasing order, so appending keeps it sorted.
  LinkNumberPairPolygon ownDirection;
  ForEachLinkedPolygonPair(graph, basis, paths, [&](const LinkedPolygonPair& pair) {
    std::optional<int> linkNumber = LinkNumberInFrame(frame, pair.first, pair.second);
    if (!linkNumber) {
      ownDirection.ComputeLinkNumberForTwoPolygons(pair.first, pair.second);
      linkNumber = ownDirection.linkNumber;
    }
    if (*linkNumber != 0) linkNumbers[pair.row].emplace_back(pair.column, *linkNumber);
  }, console);
  return linkNumbers;
}

LinkingMatrices LinkNumberMatrixComputing(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                                          std::ostream& console) {
  const int g = int(basis.verticalLoops.size());
  LinkingMatrices result;
  result.linkNumbersMatrix =
      LinkNumbersInFrame(graph, basis, paths, GenericProjectionFrame(graph.heightDirection), console);

  InverseLinkNumberMatrix invComputing;
  invComputing.SetMatrixHalfDim(g);
  invComputing.SetOrgMatrix(result.linkNumbersMatrix);
  invComputing.ComputeInverseMatrix();
  result.invLinkNumbersMatrix = std::move(invComputing.inverse);
  return result;
}

}  // namespace loomik
