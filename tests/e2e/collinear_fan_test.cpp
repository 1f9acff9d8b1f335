// A CAD block whose T-junctions are closed with triangles whose corners lie
// on one line: paths across them used to run along the line, where two
// loops overlapped and the linking stage ended the attempt with "point in
// segment" (on seed 11 every attempt), or wrote loops on the wrong side
// without an error (seed 6). The run now gets its loops without that
// condition, on the file's own positions, and every seed's handle loops span
// the one subspace of Z2 homology fixed by the surface (the tunnel loops
// another).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shortening/AnnotationComputation.h"
#include "support/LoopChecks.h"
#include "support/LoopFiles.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

TEST(WholeRunOnCad, CollinearCornerFansKeepLoopsApart) {
  const std::string mesh = testing::TestMesh("drilled_block_openscad.off");
  testing::ClosedMesh closed;
  testing::LoadClosedMesh(mesh, closed);
  std::vector<Annotation_Type> annotations;
  ComputeAnnotation(closed.mesh, annotations);
  const auto classes = [&](const std::vector<EdgeLoop>& loops) {
    std::vector<Annotation_Type> out;
    for (const EdgeLoop& loop : loops) out.push_back(testing::LoopClass(loop, annotations));
    return out;
  };
  std::vector<Annotation_Type> handleSpan, tunnelSpan;  // of the first seed
  for (unsigned seed : {2u, 6u, 11u}) {
    SCOPED_TRACE(seed);
    testing::TempDir dir;
    const testing::CommandResult r = testing::RunCommand(
        std::string(LOOMIK_EXE) + " -s " + std::to_string(seed) + " -O out -I " + mesh, dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("point in segment"), std::string::npos) << r.out;
    ASSERT_EQ(testing::CheckLoopFiles(dir.path().string(), "out", closed), std::vector<std::string>{}) << r.out;
    const testing::WrittenLoops loops = testing::ReadWrittenLoops(dir.path().string(), "out", closed.mesh);
    if (handleSpan.empty()) {
      handleSpan = classes(loops.handle);
      tunnelSpan = classes(loops.tunnel);
      continue;
    }
    EXPECT_TRUE(testing::SameSpan(classes(loops.handle), handleSpan));
    EXPECT_TRUE(testing::SameSpan(classes(loops.tunnel), tunnelSpan));
  }
}

}  // namespace
}  // namespace loomik
