#include "linking/LinkNumberMatrix.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "linking/InverseLinkNumberMatrix.h"
#include "linking/LinkNumberComputing.h"
#include "linking/LinkedPolygonPairs.h"
#include "linking/SharedPathCrossings.h"
#include "linking/VerticalLoopSums.h"

namespace loomik {

namespace {

std::size_t PointCount(const std::vector<Polygon>& polygons) {
  std::size_t n = 0;
  for (const Polygon& p : polygons) n += p.points.size();
  return n;
}

/// Setting the count along the paths up (frame coordinates, boxes and a
/// grid for every path) costs about as much per path point as the whole
/// count of this many polygon points.
constexpr std::size_t kSetupPerPathPoint = 4;

/// The count along the paths of one pair of path sets, set up on demand.
struct AlongPaths {
  std::unique_ptr<SharedPathLinking> linking;
  std::size_t wholePoints = 0;  ///< points of the pairs counted whole so far
  std::size_t pathPoints = 0;   ///< points of both path sets; 0 until first needed
};

}  // namespace

SparseRowMatrix LinkNumbersInFrame(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                                   const ProjectionFrame& frame, std::ostream& console, PairCounting counting) {
  CheckLoopsMatchGraph(graph, basis, paths);
  // Where the horizontal loops meet their level arcs is found first: a
  // direction that fails there fails before the pairs are counted.
  const HorizontalLoopPairs horizontalPairs(graph, basis, paths, console);
  const VerticalLoopPairs verticalPairs(graph, basis, paths);
  const int g = int(basis.verticalLoops.size());
  SparseRowMatrix linkNumbers(2 * g);
  // One projection serves every pair; a pair for which it is degenerate
  // gets a direction of its own. Pairs drawn along paths add up the
  // crossings of the paths, found once per pair of paths; a pair that this
  // count leaves open is counted whole. Setting that count up reads every
  // path, so (unless asked otherwise) pairs are counted whole until their
  // polygons have had kSetupPerPathPoint times as many points as the
  // paths. Every row receives its columns in increasing order, so appending
  // keeps it sorted.
  LinkNumberPairPolygon ownDirection;
  std::map<std::pair<const std::vector<Polygon>*, const std::vector<Polygon>*>, AlongPaths> alongPaths;
  auto countPair = [&](const LinkedPolygonPair& pair) {
    std::optional<int> linkNumber;
    const LinkedPolygon &first = pair.first, &second = pair.second;
    const bool piecesBoth = first.Pieces() && second.Pieces();
    if (counting != PairCounting::kWhole && first.Paths() && second.Paths() &&
        (piecesBoth || (first.Sources() && second.Sources()))) {
      AlongPaths& along = alongPaths[{first.Paths(), second.Paths()}];
      if (!along.linking && along.pathPoints == 0)
        along.pathPoints = kSetupPerPathPoint * (PointCount(*first.Paths()) + PointCount(*second.Paths())) + 1;
      if (!along.linking && (counting == PairCounting::kAlongPaths || counting == PairCounting::kAlongLoops ||
                             along.wholePoints > along.pathPoints))
        along.linking = std::make_unique<SharedPathLinking>(frame, *first.Paths(), *second.Paths());
      if (along.linking && piecesBoth)
        linkNumber = along.linking->LinkNumber(*first.Pieces(), *second.Pieces());
      else if (along.linking)
        linkNumber = along.linking->LinkNumber(first.Points(), *first.Sources(), second.Points(), *second.Sources());
      else
        along.wholePoints += first.PointCount() + second.PointCount();
    }
    if (!linkNumber) linkNumber = LinkNumberInFrame(frame, first.Points(), second.Points());
    if (!linkNumber) {
      ownDirection.ComputeLinkNumberForTwoPolygons(first.Points(), second.Points());
      linkNumber = ownDirection.linkNumber;
    }
    if (*linkNumber != 0) linkNumbers[pair.row].emplace_back(pair.column, *linkNumber);
  };

  // Pairs of vertical loops: once the count along the paths is set up,
  // along their loops (VerticalLoopSums); a pair that count leaves open is
  // counted as its polygons.
  AlongPaths& vertical = alongPaths[{&paths.separatedOffsetArcPaths, &paths.separatedArcPaths}];
  const bool alongLoops = counting == PairCounting::kCheapest || counting == PairCounting::kAlongLoops;
  if (counting == PairCounting::kAlongLoops)
    vertical.linking =
        std::make_unique<SharedPathLinking>(frame, paths.separatedOffsetArcPaths, paths.separatedArcPaths);
  std::unique_ptr<VerticalLoopSums> loopSums;
  for (int j = 0; j < g; ++j) {
    bool firstLoopSet = false;
    for (int k = 0; k < g; ++k) {
      if (!verticalPairs.Linkable(j, k)) continue;
      if (alongLoops && vertical.linking) {
        if (!loopSums)
          loopSums = std::make_unique<VerticalLoopSums>(verticalPairs, basis, paths, *vertical.linking,
                                                        graph.surface->vertices.size());
        if (!firstLoopSet) loopSums->SetFirstLoop(j);
        firstLoopSet = true;
        const std::optional<int> linkNumber = loopSums->LinkNumber(k);
        if (linkNumber) {
          if (*linkNumber != 0) linkNumbers[j].emplace_back(k, *linkNumber);
          continue;
        }
      }
      const VerticalLoopPieces pieces = verticalPairs.Pieces(j, k);
      countPair(
          {j, k, {pieces.loopOnMesh, paths.separatedOffsetArcPaths}, {pieces.basisLoop, paths.separatedArcPaths}});
    }
  }
  // Pairs of a horizontal and a vertical loop: once the count along the
  // level cycles and the vertical loops' paths is set up, along their loops
  // (the level cycle first for both entries: a linking number does not
  // depend on the order of the two polygons), the level cycle's crossing
  // row kept from pair to pair.
  const std::pair<const std::vector<Polygon>*, const std::vector<Polygon>*> levelAndLoop = {
      &paths.levelSets, &horizontalPairs.VerticalPaths()};
  if (counting == PairCounting::kAlongLoops)
    alongPaths[levelAndLoop].linking =
        std::make_unique<SharedPathLinking>(frame, paths.levelSets, horizontalPairs.VerticalPaths());
  horizontalPairs.ForEach([&](const LinkedPolygonPair& pair) {
    const bool levelFirst = pair.column >= g;
    const LinkedPolygon &level = levelFirst ? pair.first : pair.second, &loop = levelFirst ? pair.second : pair.first;
    const auto along = alongPaths.find(levelAndLoop);
    if (alongLoops && along != alongPaths.end() && along->second.linking && level.Sources() && loop.Sources()) {
      const std::optional<int> linkNumber =
          along->second.linking->LinkNumberAlongLoops(level.Points(), *level.Sources(), loop.Points(), *loop.Sources());
      if (linkNumber) {
        if (*linkNumber != 0) linkNumbers[pair.row].emplace_back(pair.column, *linkNumber);
        return;
      }
    }
    countPair(pair);
  });
  return linkNumbers;
}

LinkingMatrices LinkNumberMatrixComputing(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                                          std::ostream& console) {
  const int g = int(basis.verticalLoops.size());
  LinkingMatrices result;
  result.linkNumbersMatrix =
      LinkNumbersInFrame(graph, basis, paths, GenericProjectionFrame(graph.heightDirection), console);

  result.invLinkNumbersMatrix = InvertLinkingMatrix(g, result.linkNumbersMatrix).inverse;
  return result;
}

}  // namespace loomik
