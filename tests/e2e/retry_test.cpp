// The run driver retries the stages that depend on the height direction:
// an attempt made to fail is followed by one with the next direction, a seed
// repeats the whole run, conditions no direction changes end the run at
// once, and a timed block left by an error prints no timing.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Pipeline.h"
#include "common/FatalError.h"
#include "common/ProcessTimer.h"
#include "support/LoopFiles.h"
#include "support/MeshGenerators.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

const std::string kTorus = testing::ExampleMesh("torus_2k.off");

struct RunResult {
  std::string console;
  int attempts = 0;  // attempts the hook saw
  int status = 0;    // 0, or the status of the FatalError that ended the run
  std::string lop, list;
};

/// Runs the pipeline in `dir` on `mesh` with seed 3 and at most `attempts`
/// attempts; `failUpTo` attempts fail with the given status and kind first.
RunResult RunWithFailures(const testing::TempDir& dir, const std::string& mesh, unsigned attempts, int failUpTo,
              int failStatus = kExitLoopBasis, const std::string& prefix = "out",
              ErrorKind failKind = ErrorKind::kRetryable) {
  const testing::ScopedWorkingDirectory cd(dir.path());
  RunOptions options;
  options.inputFileName = mesh;
  options.OutputFileName = prefix;
  options.seed = 3;
  options.attempts = attempts;
  RunResult result;
  std::ostringstream console;
  try {
    PipelineRun run;
    RunPipeline(options, run, console, [&](int attempt) {
      result.attempts = attempt;
      if (attempt <= failUpTo) throw FatalError({"TEST FAILURE " + std::to_string(attempt), "second line"}, failStatus, failKind);
    });
  } catch (const FatalError& error) {
    result.status = error.status();
    for (const std::string& line : error.lines()) console << line << '\n';
  }
  result.console = console.str();
  result.lop = testing::ReadTextFile(dir / "loops_out.lop");
  result.list = testing::ReadTextFile(dir / "loops_out.list");
  return result;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Retry, AFailedAttemptIsFollowedByTheNextDirection) {
  testing::TempDir dir;
  const RunResult r = RunWithFailures(dir, kTorus, 10, 1);
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.attempts, 2);
  EXPECT_EQ(Count(r.console, "Retrying"), 1u);
  EXPECT_NE(r.console.find("Retrying with another height direction (attempt 2 of 10): TEST FAILURE 1\n"),
            std::string::npos)
      << r.console;
  testing::ClosedMesh closed;
  testing::LoadClosedMesh(kTorus, closed);
  EXPECT_EQ(testing::CheckLoopFiles(dir.path().string(), "out", closed), std::vector<std::string>{});
}

TEST(Retry, ASeedRepeatsARunWithRetries) {
  testing::TempDir first, second, once;
  const RunResult a = RunWithFailures(first, kTorus, 10, 2);
  const RunResult b = RunWithFailures(second, kTorus, 10, 2);
  const RunResult c = RunWithFailures(once, kTorus, 10, 1);
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(a.lop, b.lop);
  EXPECT_EQ(a.list, b.list);
  // Every attempt takes a direction of its own: the third one gives other
  // loops than the second.
  EXPECT_NE(a.list, c.list);
}

TEST(Retry, TheLastFailureEndsTheRunAfterTheLastAttempt) {
  testing::TempDir dir;
  const RunResult r = RunWithFailures(dir, kTorus, 3, 3);
  EXPECT_EQ(r.status, kExitLoopBasis);
  EXPECT_EQ(r.attempts, 3);
  EXPECT_EQ(Count(r.console, "Retrying"), 2u);
  EXPECT_NE(r.console.find("(attempt 3 of 3): TEST FAILURE 2\nTEST FAILURE 3\nsecond line\n"), std::string::npos)
      << r.console;
  EXPECT_EQ(r.lop, "");
}

TEST(Retry, ConditionsNoDirectionChangesAreNotRetried) {
  {  // the mesh itself is unusable
    testing::TempDir dir;
    const RunResult r = RunWithFailures(dir, kTorus, 10, 1, kExitBadMesh, "out", ErrorKind::kFinal);
    EXPECT_EQ(r.status, kExitBadMesh);
    EXPECT_EQ(r.attempts, 1);
    EXPECT_EQ(Count(r.console, "Retrying"), 0u);
  }
  {  // genus 0: no direction is drawn
    testing::TempDir dir;
    testing::WriteTextFile(dir / "tetra.off", testing::TetrahedronOff());
    const RunResult r = RunWithFailures(dir, dir / "tetra.off", 10, 0);
    EXPECT_EQ(r.status, kExitGenusZero);
    EXPECT_EQ(r.attempts, 0);
  }
  {  // the output cannot be written
    testing::TempDir dir;
    const RunResult r = RunWithFailures(dir, kTorus, 10, 0, kExitLoopBasis, "no/such/dir");
    EXPECT_EQ(r.status, kExitIo);
    EXPECT_EQ(r.attempts, 1);
    EXPECT_EQ(Count(r.console, "Retrying"), 0u);
  }
}

TEST(ProcessTimer, ABlockLeftByAnErrorPrintsNoTiming) {
  std::ostringstream out;
  try {
    const ProcessTimer timer(out);
    throw FatalError({"stage failed"}, kExitInternal);
  } catch (const FatalError&) {
  }
  EXPECT_EQ(out.str(), "");
  {
    const ProcessTimer timer(out);
  }
  EXPECT_NE(out.str().find(" s\n"), std::string::npos);
}

}  // namespace
}  // namespace loomik
