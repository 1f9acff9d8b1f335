// FindLoops runs the pipeline on arrays: the loops of the program's run,
// unusable arrays refused with the name given, no loops on a genus-0 surface,
// and runs on two threads at once that find what they find one at a time.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "Pipeline.h"
#include "mesh/MeshFile.h"
#include "output/LoopWalk.h"
#include "support/MeshFixtures.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

// The input name stands in for a file name: refusals quote it between angle brackets, which
// UnusableArraysAreRefusedByTheirName checks. The seed is always given, so that two calls can be
// compared.
LoopsResult Find(const MeshArrays& arrays, unsigned seed) {
  RunOptions options;
  options.inputFileName = "given arrays";
  options.seed = seed;
  return FindLoops(arrays, options, NullConsole());
}

MeshArrays Read(const std::string& path) { return ReadMeshFile(path, kEnlargeFactor); }

// Compares without tolerance, lengths and direction too: the same arrays and seed must repeat the
// same arithmetic, not just come close.
void ExpectSame(const LoopsResult& a, const LoopsResult& b) {
  EXPECT_EQ(a.genus, b.genus);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.attempts, b.attempts);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(a.direction[k], b.direction[k]);
  EXPECT_EQ(a.handleLoops, b.handleLoops);
  EXPECT_EQ(a.tunnelLoops, b.tunnelLoops);
  EXPECT_EQ(a.handleLengths, b.handleLengths);
  EXPECT_EQ(a.tunnelLengths, b.tunnelLengths);
}

// pipe.off has open ends, which the run closes: its loops come from the
// shortening that keeps off the added vertices.
TEST(FindLoops, FindsTheLoopsOfTheProgramsRun) {
  for (const std::string& path : {testing::ExampleMesh("eight.off"), testing::TestMesh("pipe.off")}) {
    testing::TempDir dir;
    // The output name below is relative, so the run has to start inside the temporary directory.
    const testing::ScopedWorkingDirectory cd(dir.path());
    RunOptions options;
    options.inputFileName = path;
    options.OutputFileName = "out";
    options.seed = 2;
    PipelineRun run;
    RunPipeline(options, run, NullConsole());

    const LoopsResult result = Find(Read(path), 2);
    EXPECT_EQ(result.genus, run.genus);
    EXPECT_EQ(result.attempts, run.attempts);
    // The loop below uses one index for both kinds, as a closed surface of genus g has g handle
    // and g tunnel loops; a differing count stops here, before anything is indexed.
    ASSERT_EQ(result.handleLoops.size(), run.handleLoops.size());
    ASSERT_EQ(result.tunnelLoops.size(), run.tunnelLoops.size());
    // Vertices added by hole closing are numbered after those of the file, so a smaller id means
    // that the loop keeps to the file's own vertices.
    const int inputVertices = int(Read(path).vertices.size());
    for (std::size_t i = 0; i < result.handleLoops.size(); ++i) {
      // The run holds a loop as a set of edges and the result as a sequence of vertices, so the
      // run's loop is put in travel order first.
      EXPECT_EQ(result.handleLoops[i], LoopTravelOrder(run.handleLoops[i], run.mesh));
      EXPECT_EQ(result.tunnelLoops[i], LoopTravelOrder(run.tunnelLoops[i], run.mesh));
      for (const auto* loop : {&result.handleLoops[i], &result.tunnelLoops[i]})
        for (int v : *loop) EXPECT_LT(v, inputVertices) << path;
      EXPECT_GT(result.handleLengths[i], 0);
    }
  }
}

TEST(FindLoops, GenusZeroGivesNoLoops) {
  // Closed and consistently turned: 4 - 6 + 4 = 2, hence genus 0, and each edge is walked once
  // each way, such as 0 to 2 in the first triangle and 2 to 0 in the third.
  const MeshArrays tetrahedron{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                               {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}};
  const LoopsResult result = Find(tetrahedron, 1);
  EXPECT_EQ(result.genus, 0);
  EXPECT_TRUE(result.handleLoops.empty());
  EXPECT_TRUE(result.tunnelLoops.empty());
}

TEST(FindLoops, UnusableArraysAreRefusedByTheirName) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::array<double, 3>> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Each message is a part of the expected error line. 1e300 is a finite double but far beyond the
  // largest float, about 3.4e38, and is refused like a NaN. In the last case both triangles walk
  // the edge from 0 to 1.
  const struct {
    MeshArrays arrays;
    std::string message;
  } cases[] = {
      {{square, {{0, 1, 2}, {0, 2, 7}}}, "triangle 1: face vertex id 7 is outside 0 ... 3"},
      {{square, {{0, 1, 1}}}, "triangle 0: a triangle repeats vertex 1"},
      {{{{0, 0, 0}, {1, 0, 0}, {nan, 1, 0}}, {{0, 1, 2}}}, "a coordinate of vertex 2 is not a finite number"},
      {{{{0, 0, 0}, {1e300, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}}, "a coordinate of vertex 1 is not a finite number"},
      {{square, {}}, "no triangle was read"},
      {{square, {{0, 1, 2}, {0, 1, 3}}}, "in the same direction"},
  };
  for (const auto& c : cases) {
    try {
      Find(c.arrays, 1);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.status(), kExitBadMesh);
      // rfind with position 0 can match only at the start, so the result 0 means that the line
      // begins with this prefix.
      EXPECT_EQ(error.lines().front().rfind("ERROR: invalid mesh in <given arrays>: ", 0), 0u) << error.lines().front();
      EXPECT_NE(error.lines().front().find(c.message), std::string::npos) << error.lines().front();
    }
  }
}

// Each thread runs both meshes, in opposite orders, so that every stage runs
// on both threads at once at some point.
TEST(FindLoops, TwoThreadsAtOnceFindWhatSingleRunsFind) {
  const MeshArrays meshes[2] = {Read(testing::ExampleMesh("eight.off")), Read(testing::TestMesh("helmet.off"))};
  const LoopsResult single[2] = {Find(meshes[0], 3), Find(meshes[1], 3)};
  // Indexed by thread, then mesh. Each thread writes only its own row, so no lock is needed.
  LoopsResult concurrent[2][2];
  std::thread other([&] {
    for (int m : {1, 0}) concurrent[1][m] = Find(meshes[m], 3);
  });
  for (int m : {0, 1}) concurrent[0][m] = Find(meshes[m], 3);
  // The other thread's row may be read only after the join.
  other.join();
  for (int t = 0; t < 2; ++t)
    for (int m = 0; m < 2; ++m) {
      SCOPED_TRACE("thread " + std::to_string(t) + ", mesh " + std::to_string(m));
      ExpectSame(concurrent[t][m], single[m]);
    }
}

}  // namespace
}  // namespace loomik
