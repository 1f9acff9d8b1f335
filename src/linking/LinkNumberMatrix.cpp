#include "linking/LinkNumberMatrix.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "linking/InverseLinkNumberMatrix.h"
#include "linking/LinkNumberComputing.h"
#include "linking/LinkedPolygonPairs.h"
#include "linking/SharedPathCrossings.h"

namespace loomik {

SparseRowMatrix LinkNumbersInFrame(const ReebGraph& graph, const ArcPathsOnMesh& paths,
                                   const ProjectionFrame& frame) {
  SparseRowMatrix linkNumbers(2 * graph.verticalLoops.size());
  // One projection serves every pair; a pair for which it is degenerate
  // gets a direction of its own. Pairs drawn along paths add up the
  // crossings of the paths, found once per pair of paths; a pair that this
  // count leaves open is counted whole. Every row receives its columns in
  // increasing order, so appending keeps it sorted.
  LinkNumberPairPolygon ownDirection;
  std::map<std::pair<const std::vector<Polygon>*, const std::vector<Polygon>*>, std::unique_ptr<SharedPathLinking>>
      alongPaths;
  ForEachLinkedPolygonPair(graph, paths, [&](const LinkedPolygonPair& pair) {
    std::optional<int> linkNumber;
    if (pair.firstSources && pair.secondSources && pair.firstPaths && pair.secondPaths) {
      std::unique_ptr<SharedPathLinking>& shared = alongPaths[{pair.firstPaths, pair.secondPaths}];
      if (!shared) shared = std::make_unique<SharedPathLinking>(frame, *pair.firstPaths, *pair.secondPaths);
      linkNumber = shared->LinkNumber(pair.first, *pair.firstSources, pair.second, *pair.secondSources);
    }
    if (!linkNumber) linkNumber = LinkNumberInFrame(frame, pair.first, pair.second);
    if (!linkNumber) {
      ownDirection.ComputeLinkNumberForTwoPolygons(pair.first, pair.second);
      linkNumber = ownDirection.linkNumber;
    }
    if (*linkNumber != 0) linkNumbers[pair.row].emplace_back(pair.column, *linkNumber);
  });
  return linkNumbers;
}

LinkingMatrices LinkNumberMatrixComputing(const ReebGraph& graph, const ArcPathsOnMesh& paths) {
  const int g = int(graph.verticalLoops.size());
  LinkingMatrices result;
  result.linkNumbersMatrix = LinkNumbersInFrame(graph, paths, GenericProjectionFrame(graph.heightDirection));

  InverseLinkNumberMatrix invComputing;
  invComputing.SetMatrixHalfDim(g);
  invComputing.SetOrgMatrix(result.linkNumbersMatrix);
  invComputing.ComputeInverseMatrix();
  result.invLinkNumbersMatrix = std::move(invComputing.inverse);
  return result;
}

}  // namespace loomik
