#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "mesh/MeshFile.h"
#include "repair/HandleRemoval.h"
#include "repair/HandleSurgery.h"
#include "support/MeshGenerators.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

using testing::TempDir;

constexpr int kRing = 32, kTube = 12;

MeshArrays Torus() {
  TempDir dir;
  testing::WriteTextFile(dir / "torus.off", testing::TorusOff(kRing, kTube));
  return ReadMeshFile(dir / "torus.off", 1.0f);
}

/// Vertex ids of the torus ring i (a meridian round the tube).
std::vector<int> Meridian(int i) {
  std::vector<int> loop;
  for (int j = 0; j < kTube; ++j) loop.push_back(kTube * i + j);
  return loop;
}

/// Vertex ids of the circle at angle j round the tube (j = 0 outside).
std::vector<int> Parallel(int j) {
  std::vector<int> loop;
  for (int i = 0; i < kRing; ++i) loop.push_back(kTube * i + j);
  return loop;
}

std::vector<int> Reversed(std::vector<int> loop) { return {loop.rbegin(), loop.rend()}; }

TEST(Surgery, CutsTheTorusAlongAMeridianOrItsInnerCircleToASphere) {
  const MeshArrays torus = Torus();
  const double volume = SignedVolume(torus);
  ASSERT_GT(volume, 0);
  struct Case {
    const char* name;
    std::vector<int> loop;
    bool adds;
  };
  for (const Case& c : {Case{"meridian", Meridian(3), false}, Case{"meridian reversed", Reversed(Meridian(3)), false},
                        Case{"inner circle", Parallel(kTube / 2), true}}) {
    SCOPED_TRACE(c.name);
    const SurgeryOutcome outcome = CutAndCap(torus, c.loop);
    ASSERT_TRUE(outcome.mesh) << outcome.refusal;
    const MeshArrays& cut = *outcome.mesh;
    EXPECT_EQ(SurfaceGenus(cut, "cut"), 0);
    EXPECT_EQ(cut.vertices.size(), torus.vertices.size() + c.loop.size());
    // Untouched vertices keep their positions exactly.
    for (std::size_t v = 0; v < torus.vertices.size(); ++v)
      if (std::find(c.loop.begin(), c.loop.end(), int(v)) == c.loop.end()) {
        ASSERT_EQ(cut.vertices[v], torus.vertices[v]);
      }
    const double after = SignedVolume(cut);
    EXPECT_GT(after, 0);  // the file's turn is kept
    EXPECT_EQ(after > volume, c.adds);
  }
}

TEST(Surgery, RefusesLoopsItCannotCut) {
  const MeshArrays torus = Torus();
  struct Case {
    std::vector<int> loop;
    const char* refusal;
  };
  for (const Case& c : {Case{Parallel(0), "a cap crosses the surface"},  // the outer circle's cap cuts the tube
                        Case{{0, 1, kTube + 1, kTube, 0, kTube - 1, 2 * kTube - 1}, "the loop passes a vertex twice"},
                        Case{{0, 1, int(torus.vertices.size())}, "the loop passes a vertex added to close a hole"},
                        Case{{0, 2 * kTube + 5, 7}, "the loop runs along the rim of a hole or off the mesh's edges"}}) {
    const SurgeryOutcome outcome = CutAndCap(torus, c.loop);
    EXPECT_FALSE(outcome.mesh);
    EXPECT_EQ(outcome.refusal, c.refusal);
  }
}

TEST(Removal, FallsBackToTheNextLoopAndNamesTheLoopsLeft) {
  const MeshArrays torus = Torus();
  // The outer circle comes first (shortest) but its cap would cut the tube.
  const FoundLoop outer{false, 0, Parallel(0), 1.0}, meridian{true, 0, Meridian(5), 2.0};
  int searches = 0;
  const LoopFinder finder = [&](const MeshArrays&) {
    ++searches;
    return FoundLoops{};
  };
  std::ostringstream console;
  const RepairResult cut = RemoveHandles(torus, {1, {outer, meridian}}, RepairOptions{}, finder, console);
  EXPECT_TRUE(cut.log.reached);
  EXPECT_EQ(cut.log.genusAfter, 0);
  ASSERT_EQ(cut.log.removed.size(), 1u);
  EXPECT_TRUE(cut.log.removed[0].handle);
  EXPECT_LT(cut.log.removed[0].volumeChange, 0);
  EXPECT_EQ(searches, 0);  // genus 0 is reached: no loops to find
  EXPECT_NE(console.str().find("Not cut along tunnel loop 0 (length 1): a cap crosses the surface\n"),
            std::string::npos);

  // Filling only: the outer circle is all there is, so the genus stays.
  const RepairResult kept =
      RemoveHandles(torus, {1, {outer, meridian}}, RepairOptions{0, std::nullopt, RepairSide::kFill}, finder, console);
  EXPECT_FALSE(kept.log.reached);
  EXPECT_EQ(kept.log.genusAfter, 1);
  ASSERT_EQ(kept.log.kept.size(), 1u);
  EXPECT_EQ(kept.log.kept[0].reason, "a cap crosses the surface");
  EXPECT_EQ(kept.mesh.triangles, torus.triangles);
}

}  // namespace
}  // namespace loomik
