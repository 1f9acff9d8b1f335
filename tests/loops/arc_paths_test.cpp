#include <gtest/gtest.h>

#include <vector>

#include "LoopsRun.h"
#include "common/FatalError.h"
#include "loops/HorizontalLoops.h"
#include "support/ExpectFatal.h"
#include "support/UnbuiltReebGraph.h"

namespace loomik {
namespace {

using testing::LoopsRun;

// A search that runs out of edges before it reaches the upper vertex ends
// the run. Hand-made: arc 0 runs from vertex 0 up to vertex 7, but its
// interior vertices 1, 2, 3 sit on a tetrahedron of their own, apart from 7.
TEST(ArcPathSearch, SearchThatCannotReachTheUpperVertexEndsTheRun) {
  LoopsRun run;
  testing::ReadOffText("OFF\n8 8 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n5 0 0\n6 0 0\n5 1 0\n5 0 1\n"
                       "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n3 4 6 5\n3 4 5 7\n3 4 7 6\n3 5 6 7\n",
                       run.data);
  run.heights = {0, 1, 2, 3, 4, 5, 6, 7};
  ReebGraph& g = run.graph;
  g = testing::UnbuiltReebGraph(&run.data.mesh, run.heights);
  g.nodes.resize(8);
  for (int n = 0; n < 8; ++n) g.nodes[n].vertex = n;
  LoopBasis& basis = run.basis;
  basis.vertexSimplifiedArc = {0, 1, 1, 1, 0, 0, 0, 0};
  basis.simplifiedArcs = {SimplifiedArc{0, 7, 1}};
  ReebLoop loop;
  loop.nodes = {0, 7, 0};
  loop.arcs = {0, 0};
  basis.verticalLoops = {loop};
  basis.criticalPairing = {{7, 0}};
  testing::ExpectFatal([&] { TraceArcPaths(g, basis, run.console); },
                       {"ARC PATH NOT FOUND : no route from vertex 0 reaches vertex 7 on arc 0"}, kExitInternal);
}

// The level of a horizontal loop lies between the base (the twin's last
// point) and the next point of the arc's twin, capped by the twin's first
// point and by the ceiling; where every candidate height is one and the same,
// the interval is that height alone.
TEST(LevelIntervalAboveBase, FromTheBaseToTheNextHeightOfTheTwin) {
  struct Case {
    const char* name;
    std::vector<double> twin;  // heights of the twin's points, top first
    double ceiling;
    HeightInterval expected;
  };
  const Case cases[] = {
      {"lowest inner point", {10, 6, 4, 7, 1}, 20, {1, 4}},
      {"ceiling below every inner point", {10, 6, 4, 7, 1}, 3, {1, 3}},
      {"two-point twin", {10, 1}, 20, {1, 10}},
      {"one height only", {10, 8, 5}, 2, {2, 2}},
  };
  const Vector3 up(0, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Polygon twin;
    for (double h : c.twin) twin.points.emplace_back(0.5, -2, h);
    const HeightInterval interval = LevelIntervalAboveBase(twin, up, c.ceiling);
    EXPECT_EQ(interval.low, c.expected.low);
    EXPECT_EQ(interval.high, c.expected.high);
  }
}

}  // namespace
}  // namespace loomik
