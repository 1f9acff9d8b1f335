// A CAD block whose T-junctions are closed with triangles whose corners lie
// on one line: paths across them used to run along the line, where two
// loops overlapped and the linking stage ended the attempt with "point in
// segment" (on seed 11 every attempt). The run now gets its loops without
// that condition, and writes them on the file's own positions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LoopFiles.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

TEST(WholeRunOnCad, CollinearCornerFansKeepLoopsApart) {
  const std::string mesh = testing::TestMesh("drilled_block_openscad.off");
  testing::ClosedMesh closed;
  testing::LoadClosedMesh(mesh, closed);
  for (unsigned seed : {2u, 11u}) {
    SCOPED_TRACE(seed);
    testing::TempDir dir;
    const testing::CommandResult r = testing::RunCommand(
        std::string(LOOMIK_EXE) + " -s " + std::to_string(seed) + " -O out -I " + mesh, dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("point in segment"), std::string::npos) << r.out;
    EXPECT_EQ(testing::CheckLoopFiles(dir.path().string(), "out", closed), std::vector<std::string>{}) << r.out;
  }
}

}  // namespace
}  // namespace loomik
