#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "LoopsOnMeshChecks.h"
#include "LoopsRun.h"
#include "loops/HorizontalLoops.h"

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

// The drilled block drawn with seed 3 has horizontal loops whose level, the
// middle of the interval, is the height of a vertex (the block is made on a
// grid, and the middle of two heights on it is often another): the level
// set walk, which follows the edges crossing the level strictly, stopped at
// that vertex and ended the attempt. Such a loop is cut just above instead,
// still within its interval, through edges that cross its level, and the
// loops all become independent closed walks.
TEST(HorizontalLoops, ALevelThroughAVertexIsCutJustAboveIt) {
  LoopsRun run;
  testing::ReadOffFile(testing::TestMesh("drilled_block_openscad.off"), run.data);
  run.BuildWalks(3);
  const ReebGraph& g = run.graph;
  const int genus = run.Genus();
  ASSERT_EQ(genus, 45);
  int moved = 0;
  for (int i = 0; i < genus; ++i) {
    SCOPED_TRACE(::testing::Message() << "loop " << i);
    const double ceiling = g.Height(i + 1 < genus ? run.basis.criticalPairing[i + 1].second
                                                  : run.basis.criticalPairing[i].first);
    const HeightInterval interval =
        LevelIntervalAboveBase(run.paths.offsetArcPaths[run.paths.levelSetArcs[i]], g.heightDirection, ceiling);
    const std::vector<Vector3>& points = run.paths.levelSets[i].points;
    const std::vector<PointType>& types = run.paths.levelSetPointTypes[i];
    const double level = points.front() * g.heightDirection;
    // The first point lies at the level up to rounding.
    if (std::abs(level - interval.Middle()) <= 1e-9 * (1 + std::abs(interval.Middle()))) continue;
    ++moved;
    EXPECT_GT(level, interval.Middle());
    EXPECT_LT(level, interval.high);
    ASSERT_GE(points.size(), 4u);
    EXPECT_EQ(points.front(), points.back());
    for (const PointType& type : types) {
      ASSERT_EQ(type.kind, PointKind::kEdge);
      const MeshEdge& e = run.data.mesh.edges[type.id];
      EXPECT_NE(g.Height(e.v0) < level, g.Height(e.v1) < level);
    }
  }
  ASSERT_GE(moved, 1) << "the fixture no longer has a level through a vertex";
  EXPECT_EQ(run.console.str().find("NON-VALID"), std::string::npos) << run.console.str();
  testing::ExpectIndependentClosedWalks(run);
}

}  // namespace
}  // namespace loomik
