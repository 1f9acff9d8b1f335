// Whole runs of the loomik executable on bundled meshes: the loops it writes
// are g handle and g tunnel loops, each one closed simple cycle of mesh
// edges, all 2g independent in homology; on a torus they are the meridian
// and a loop around the hole. On the knotted tube (seed 2) the candidate
// loops of the shortening do not hold the tunnel loop's class: it comes from
// the loops of its own subspace, where the initial loop kept before passed
// a vertex twice.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mesh/MeshNavigation.h"
#include "shortening/AnnotationComputation.h"
#include "support/LoopChecks.h"
#include "support/LoopFiles.h"
#include "support/MeshGenerators.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

struct RunCase {
  const char* mesh;  // file name in examples/, or in tests/meshes/
  unsigned seed;
  bool example = true;

  std::string path() const { return example ? testing::ExampleMesh(mesh) : testing::TestMesh(mesh); }
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.mesh << " seed " << c.seed; }

/// Runs loomik on a mesh file in dir with output prefix "out".
testing::CommandResult RunOn(const std::string& mesh, unsigned seed, const testing::TempDir& dir) {
  return testing::RunCommand(std::string(LOOMIK_EXE) + " -s " + std::to_string(seed) + " -O out -I " + mesh, dir);
}

class WholeRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(WholeRun, WritesIndependentSimpleCycles) {
  const RunCase& c = GetParam();
  testing::TempDir dir;
  const testing::CommandResult r = RunOn(c.path(), c.seed, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  testing::ClosedMesh closed;
  testing::LoadClosedMesh(c.path(), closed);
  EXPECT_EQ(testing::CheckLoopFiles(dir.path().string(), "out", closed), std::vector<std::string>{}) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Examples, WholeRun,
                         ::testing::Values(RunCase{"torus_2k.off", 1}, RunCase{"torus_2k.off", 7},
                                           RunCase{"torus_2holes.off", 2}, RunCase{"eight.off", 1},
                                           RunCase{"eight.off", 5}, RunCase{"trefoil_tube.off", 2, false}),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                           std::string name = info.param.mesh;
                           name = name.substr(0, name.find('.'));
                           return name + "_seed" + std::to_string(info.param.seed);
                         });

/// Length in file units (the closed mesh holds coordinates times 10000) and
/// the number of turns around the z axis of a loop given as a simple cycle.
struct LoopShape {
  double length = 0;
  int turnsAroundZ = 0;
};

LoopShape ShapeOf(const EdgeLoop& loop, const Surface& mesh) {
  LoopShape shape;
  std::multimap<int, int> next;  // vertex -> edge
  for (int e : loop) {
    next.emplace(mesh.edges[e].v0, e);
    next.emplace(mesh.edges[e].v1, e);
    shape.length += std::sqrt(SquaredNorm(mesh.Position(mesh.edges[e].v0) - mesh.Position(mesh.edges[e].v1))) / 1e4;
  }
  // Walk the cycle once, summing the angle turned around the z axis.
  const int start = mesh.edges[*loop.begin()].v0;
  int v = start, came = -1;
  double angle = 0;
  do {
    auto [lo, hi] = next.equal_range(v);
    int e = lo->second == came ? std::next(lo)->second : lo->second;
    const int w = OtherEnd(mesh.edges[e], v);
    const Vector3 p = mesh.Position(v), q = mesh.Position(w);
    double d = std::atan2(q[1], q[0]) - std::atan2(p[1], p[0]);
    if (d > M_PI) d -= 2 * M_PI;
    if (d < -M_PI) d += 2 * M_PI;
    angle += d;
    came = e;
    v = w;
    (void)hi;
  } while (v != start);
  shape.turnsAroundZ = int(std::lround(angle / (2 * M_PI)));
  return shape;
}

// The torus of examples/ lies around the z axis (major radius 1, minor 0.4,
// 64 x 16 grid): its meridians are 2.49716 long and go round the tube, not
// round the axis; a loop round the hole turns once about the axis, and the
// shortest one, the inner equator, is 3.76840 long.
TEST(WholeRunOnTorus, HandleIsAMeridianAndTunnelGoesRoundTheHole) {
  for (unsigned seed : {1u, 3u}) {
    SCOPED_TRACE(seed);
    testing::TempDir dir;
    const testing::CommandResult r = RunOn(testing::ExampleMesh("torus_2k.off"), seed, dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    testing::ClosedMesh closed;
    testing::LoadClosedMesh(testing::ExampleMesh("torus_2k.off"), closed);
    const testing::WrittenLoops loops = testing::ReadWrittenLoops(dir.path().string(), "out", closed.mesh);
    ASSERT_EQ(loops.handle.size(), 1u);
    ASSERT_EQ(loops.tunnel.size(), 1u);
    const LoopShape handle = ShapeOf(loops.handle[0], closed.mesh);
    const LoopShape tunnel = ShapeOf(loops.tunnel[0], closed.mesh);
    EXPECT_EQ(handle.turnsAroundZ, 0);
    EXPECT_NEAR(handle.length, 2.49716, 1e-4);
    EXPECT_EQ(std::abs(tunnel.turnsAroundZ), 1);
    EXPECT_GE(tunnel.length, 3.76840 - 1e-4);
    EXPECT_LE(tunnel.length, 1.1 * 3.76840);
  }
}

// A cube of side 10 with three square holes of side 4 drilled through it
// (genus 5): most directions meet vertices whose links zigzag, which the run
// splits. The tunnel loops go round the walls of the holes (4 edges, 16
// long); the handle loops round the bars of the frame between them (4 edges
// across the bar's faces and diagonals, 6 + 6 sqrt(2) long).
TEST(WholeRunOnCad, DrilledCubeGetsLoopsRoundHolesAndBars) {
  const std::string mesh = testing::TestMesh("drilled_cube_openscad.off");
  testing::ClosedMesh closed;
  testing::LoadClosedMesh(mesh, closed);
  for (unsigned seed : {1u, 2u, 5u}) {
    SCOPED_TRACE(seed);
    testing::TempDir dir;
    const testing::CommandResult r = testing::RunCommand(
        std::string(LOOMIK_EXE) + " -s " + std::to_string(seed) + " -O out -I " + mesh, dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Degenerate saddles split into simple ones"), std::string::npos) << r.out;
    // Loops of a split surface are written only once another direction agrees.
    EXPECT_NE(r.out.find("Confirming the loops with another height direction (attempt 2 of 10)"), std::string::npos)
        << r.out;
    EXPECT_EQ(testing::CheckLoopFiles(dir.path().string(), "out", closed), std::vector<std::string>{}) << r.out;
    const testing::WrittenLoops loops = testing::ReadWrittenLoops(dir.path().string(), "out", closed.mesh);
    for (const EdgeLoop& loop : loops.tunnel) EXPECT_NEAR(ShapeOf(loop, closed.mesh).length, 16.0, 1e-4);
    for (const EdgeLoop& loop : loops.handle)
      EXPECT_NEAR(ShapeOf(loop, closed.mesh).length, 6 + 6 * std::sqrt(2.0), 1e-4);
  }
}

/// A box with a torus-shaped cavity: the torus of TorusOff around the z
/// axis, its faces pointing into the cavity.
std::string BoxWithTorusCavityOff() {
  return testing::SideBySideOff({testing::BoxOff(2, 2, 1), testing::ReversedOff(testing::TorusOff(24, 12))}, 0);
}

struct SurfaceCase {
  const char* name;
  std::function<std::string()> off;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class ReversedFaces : public ::testing::TestWithParam<SurfaceCase> {};

// Which loops are handle loops is a matter of the surface in space, not of
// the order of the ids in the file: the file with its faces reversed, either
// way, gives the same loop file, and the loops are correct.
TEST_P(ReversedFaces, GiveTheSameLoopFile) {
  const std::string off = GetParam().off();
  testing::TempDir dir;
  const std::map<std::string, std::string> files = {
      {"asis", off},
      {"backwards", testing::ReversedOff(off, testing::Reversal::Backwards)},
      {"keepfirst", testing::ReversedOff(off, testing::Reversal::KeepFirst)}};
  for (const auto& [name, text] : files) {
    testing::WriteTextFile(dir / (name + ".off"), text);
    const testing::CommandResult r =
        testing::RunCommand(std::string(LOOMIK_EXE) + " -s 1 -O " + name + " -I " + name + ".off", dir);
    ASSERT_EQ(r.status, 0) << name << "\n" << r.out << r.err;
  }
  testing::ClosedMesh closed;
  testing::LoadClosedMesh(dir / "asis.off", closed);
  EXPECT_EQ(testing::CheckLoopFiles(dir.path().string(), "asis", closed), std::vector<std::string>{});
  const std::string loops = testing::ReadTextFile(dir / "loops_asis.lop");
  EXPECT_EQ(testing::ReadTextFile(dir / "loops_backwards.lop"), loops);
  EXPECT_EQ(testing::ReadTextFile(dir / "loops_keepfirst.lop"), loops);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ReversedFaces,
    ::testing::Values(
        SurfaceCase{"torus", [] { return testing::TorusOff(24, 12); }},
        SurfaceCase{"genus2", [] { return testing::ReadTextFile(testing::ExampleMesh("eight.off")); }},
        SurfaceCase{"holes", [] { return testing::ReadTextFile(testing::ExampleMesh("torus_2holes.off")); }},
        SurfaceCase{"two_tori_one_reversed",
                    [] {
                      const std::string torus = testing::TorusOff(24, 12);
                      return testing::SideBySideOff({torus, testing::ReversedOff(torus)});
                    }},
        SurfaceCase{"torus_cavity", BoxWithTorusCavityOff}),
    [](const ::testing::TestParamInfo<SurfaceCase>& info) { return info.param.name; });

// In a box with a torus-shaped cavity the solid is outside the torus: the
// torus's meridian bounds a disk in the cavity, so it is a tunnel loop, and
// the handle loop goes round the hole, through the solid filling it.
TEST(WholeRunOnCavity, TorusMeridianIsATunnelLoop) {
  testing::TempDir dir;
  testing::WriteTextFile(dir / "cavity.off", BoxWithTorusCavityOff());
  testing::ClosedMesh closed;
  testing::LoadClosedMesh(dir / "cavity.off", closed);
  for (unsigned seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    const testing::CommandResult r = testing::RunCommand(
        std::string(LOOMIK_EXE) + " -s " + std::to_string(seed) + " -O out -I cavity.off", dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const testing::WrittenLoops loops = testing::ReadWrittenLoops(dir.path().string(), "out", closed.mesh);
    ASSERT_EQ(loops.handle.size(), 1u);
    ASSERT_EQ(loops.tunnel.size(), 1u);
    EXPECT_EQ(ShapeOf(loops.tunnel[0], closed.mesh).turnsAroundZ, 0);
    EXPECT_EQ(std::abs(ShapeOf(loops.handle[0], closed.mesh).turnsAroundZ), 1);
  }
}

// A CAD block whose T-junctions are closed with triangles whose corners lie
// on one line: paths across them used to run along the line, where two
// loops overlapped and the linking stage ended the attempt with "point in
// segment" (on seed 11 every attempt), or wrote loops on the wrong side
// without an error (seed 6). The run now gets its loops without that
// condition, on the file's own positions, and every seed's handle loops span
// the one subspace of Z2 homology fixed by the surface (the tunnel loops
// another).
TEST(WholeRunOnCad, CollinearCornerFansKeepLoopsApart) {
  const std::string mesh = testing::TestMesh("drilled_block_openscad.off");
  testing::ClosedMesh closed;
  testing::LoadClosedMesh(mesh, closed);
  const std::vector<Annotation> annotations = ComputeAnnotation(closed.mesh);
  const auto classes = [&](const std::vector<EdgeLoop>& loops) {
    std::vector<Annotation> out;
    for (const EdgeLoop& loop : loops) out.push_back(testing::LoopClass(loop, annotations));
    return out;
  };
  std::vector<Annotation> handleSpan, tunnelSpan;  // of the first seed
  for (unsigned seed : {2u, 6u, 11u}) {
    SCOPED_TRACE(seed);
    testing::TempDir dir;
    const testing::CommandResult r = RunOn(mesh, seed, dir);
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
