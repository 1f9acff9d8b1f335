#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LoopsOnMeshChecks.h"
#include "LoopsRun.h"

namespace loomik {
namespace {

using testing::LoopsRun;

const unsigned kSeeds[] = {1, 2, 3};

class LoopsOnSurfaces : public ::testing::TestWithParam<testing::ClosedSurface> {};

/// Runs a check on the loops of a surface for a few seeds.
template <class Check>
void ForSeeds(const testing::ClosedSurface& surface, bool embed, Check check) {
  for (unsigned seed : kSeeds) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    LoopsRun run;
    surface.load(run.data);
    embed ? run.BuildWalks(seed) : run.BuildPaths(seed);
    ASSERT_EQ(run.Genus(), surface.genus);
    check(run);
  }
}

TEST_P(LoopsOnSurfaces, PathsAndTwinsRunDownThroughCommonTriangles) {
  ForSeeds(GetParam(), false, testing::ExpectArcPathsAndTwins);
}

TEST_P(LoopsOnSurfaces, HorizontalLoopsAreClosedLevelSetsJustAboveTheirBase) {
  ForSeeds(GetParam(), false, testing::ExpectHorizontalLoopsJustAboveTheirBase);
}

TEST_P(LoopsOnSurfaces, SeparatedCopiesSpreadThePointsOfAnEdgeEvenly) {
  ForSeeds(GetParam(), false, testing::ExpectSeparatedCopiesSpreadEvenly);
}

// Every loop becomes a closed walk along mesh edges, the vertical ones from
// their base round to it, the 2g walks independent in Z2 homology, and no
// walk is reported invalid.
TEST_P(LoopsOnSurfaces, EveryLoopIsAClosedEdgeWalkOfItsOwnClass) {
  ForSeeds(GetParam(), true, [](const LoopsRun& run) {
    EXPECT_EQ(run.console.str().find("NON-VALID"), std::string::npos) << run.console.str();
    testing::ExpectIndependentClosedWalks(run);
  });
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopsOnSurfaces, ::testing::ValuesIn(testing::SurfacesWithHandles()), testing::SurfaceName);

// The pipe drawn with seed 12 has a handle whose up-fork and down-fork are
// joined by two Reeb arcs with no vertex between them. Each arc takes its
// own side of the handle, so the vertical loop goes round it, and the
// horizontal loop is cut on the side of the arc it is cut on.
TEST(ParallelArcs, EachTakesItsOwnSideOfTheHandle) {
  LoopsRun run;
  testing::ReadOffFile(testing::TestMesh("pipe.off"), run.data);
  run.BuildWalks(12);
  const ReebGraph& g = run.graph;
  ASSERT_EQ(run.Genus(), 1);
  const std::vector<int>& arcs = run.basis.verticalLoops[0].arcs;
  ASSERT_EQ(arcs.size(), 2u);
  const SimplifiedArc& a = run.basis.simplifiedArcs[arcs[0]];
  const SimplifiedArc& b = run.basis.simplifiedArcs[arcs[1]];
  ASSERT_TRUE(a.lowerNode == b.lowerNode && a.upperNode == b.upperNode)
      << "the fixture no longer has two arcs between the same critical nodes";
  int straight = 0;
  for (int reebArc : g.UpArcs(a.lowerNode)) straight += g.arcs[reebArc].upperNode == a.upperNode;
  ASSERT_EQ(straight, 2) << "the fixture no longer has two arcs without a regular vertex";

  std::set<PointType> first(run.paths.arcPathPointTypes[arcs[0]].begin() + 1,
                            run.paths.arcPathPointTypes[arcs[0]].end() - 1);
  for (const PointType& p : run.paths.arcPathPointTypes[arcs[1]]) EXPECT_EQ(first.count(p), 0u);
  testing::ExpectArcPathsAndTwins(run);
  testing::ExpectHorizontalLoopsJustAboveTheirBase(run);
  testing::ExpectIndependentClosedWalks(run);
}

}  // namespace
}  // namespace loomik
