/*
 * Writes known loops with the program's own writers, then checks that the test reader gives back
 * the same edges and that the checker reports exactly the expected problem. The loops start as
 * vertex cycles on a mesh, become edge sets, and in some cases get an edge too many or too few.
 * Files are staged first and read only after Commit. The cases name the handle loop first, while
 * the writers take the tunnel loops first, so the order turns round at each call. The last test
 * repeats this on a surface with closed holes, then damages a file.
 */
#include <gtest/gtest.h>

#include <functional>

#include "output/LoopFileWriters.h"
#include "support/LoopChecks.h"
#include "support/LoopFiles.h"
#include "support/MeshGenerators.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

using testing::ClosedMesh;

// The walk also joins the last vertex to the first, so callers list each vertex once. The result
// is a set of edges: order and starting point are lost.
EdgeLoop Cycle(const Surface& mesh, const std::vector<int>& vertices) {
  const EdgePath walk = testing::ClosedWalkEdges(mesh, vertices);
  return EdgeLoop(walk.begin(), walk.end());
}

// On the 16 x 8 grid torus vertex (i, j) is 8 i + j: meridian i = 0 is
// 0 .. 7, the outer equator j = 0 is 0, 8, 16, ...
std::vector<int> Meridian(int i) {
  std::vector<int> v;
  for (int j = 0; j < 8; ++j) v.push_back(8 * i + j);
  return v;
}
// Ends at 8 * 15 = 120, which Cycle joins back to 0.
std::vector<int> Equator() {
  std::vector<int> v;
  for (int i = 0; i < 16; ++i) v.push_back(8 * i);
  return v;
}

// The loops come from a function because edge numbers exist only once the mesh is loaded.
struct FilesCase {
  const char* name;
  /// The handle loop and the tunnel loop written.
  std::function<std::pair<EdgeLoop, EdgeLoop>(const Surface&)> loops;
  const char* problem;  ///< part of the one problem reported; empty: none
};
// GoogleTest finds this by its name and prints the case's name instead of its bytes.
void PrintTo(const FilesCase& c, std::ostream* os) { *os << c.name; }

const FilesCase kCases[] = {
    {"meridian_and_equator",
     [](const Surface& m) {
       return std::pair{Cycle(m, Meridian(0)), Cycle(m, Equator())};
     },
     ""},
    {"loop_with_a_stem",
     [](const Surface& m) {
       EdgeLoop handle = Cycle(m, Meridian(0));
       // Vertex 3 is (0, 3) and 11 is (1, 3): the edge leaves the meridian sideways, giving vertex
       // 3 a third edge.
       handle.insert(m.EdgeIndex(3, 11).first);
       return std::pair{handle, Cycle(m, Equator())};
     },
     "handle loop 0: vertex 3 is on 3 edges of the loop"},
    {"open_path",
     [](const Surface& m) {
       EdgeLoop tunnel = Cycle(m, Equator());
       // The 15 edges left form a path with ends 0 and 8, each on one edge; the report names
       // vertex 0.
       tunnel.erase(m.EdgeIndex(0, 8).first);
       return std::pair{Cycle(m, Meridian(0)), tunnel};
     },
     "tunnel loop 0: vertex 0 is on 1 edges of the loop"},
    {"two_cycles",
     [](const Surface& m) {
       // Three separate meridians of 8 edges give 24. Every vertex is on two edges, so only
       // walking the loop shows that it closes after 8.
       EdgeLoop handle = Cycle(m, Meridian(0));
       for (int i : {5, 9})
         for (int e : Cycle(m, Meridian(i))) handle.insert(e);
       return std::pair{handle, Cycle(m, Equator())};
     },
     "handle loop 0: the loop is 8 of its 24 edges closed up, and more"},
    {"same_class_twice",
     [](const Surface& m) {
       // Any two meridians bound a band of the torus together, so they are of one class though
       // they share no vertex.
       return std::pair{Cycle(m, Meridian(0)), Cycle(m, Meridian(9))};
     },
     "the 2 loops are not independent in H1(M; Z2)"},
};

class LoopFiles : public ::testing::TestWithParam<FilesCase> {};

TEST_P(LoopFiles, ReadBackAndChecked) {
  testing::TempDir dir;
  testing::WriteTextFile(dir / "torus.off", testing::TorusOff(16, 8));
  ClosedMesh closed;
  testing::LoadClosedMesh(dir / "torus.off", closed);
  const auto [handle, tunnel] = GetParam().loops(closed.mesh);
  {
    testing::ScopedWorkingDirectory cd(dir.path());
    StagedFiles files;
    WriteLoopFile("run", closed.mesh, {tunnel}, {handle}, files);
    // The torus has no holes, so the counts of the surface to draw are those of the whole mesh.
    WriteGeomviewScene("run", closed.mesh, {tunnel}, {handle}, closed.mesh.fileTriangles,
                       int(closed.mesh.vertices.size()), int(closed.mesh.triangles.size()),
                       1.0f / 10000.0f, files);
    files.Commit();
  }

  const testing::WrittenLoops read = testing::ReadWrittenLoops(dir.path().string(), "run", closed.mesh);
  EXPECT_EQ(read.handle, std::vector<EdgeLoop>{handle});
  EXPECT_EQ(read.tunnel, std::vector<EdgeLoop>{tunnel});
  const std::vector<std::string> problems = testing::CheckLoopFiles(dir.path().string(), "run", closed);
  // A text that is not empty must equal the whole of the one problem, and no second problem may be
  // reported.
  if (*GetParam().problem == '\0')
    EXPECT_TRUE(problems.empty()) << problems.front();
  else
    EXPECT_EQ(problems, std::vector<std::string>{GetParam().problem});
}

INSTANTIATE_TEST_SUITE_P(LoopFiles, LoopFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FilesCase>& info) { return std::string(info.param.name); });

// A hole-closing vertex is numbered as the run numbers it, and a loop
// through it is read back through it. A damaged file is reported, not thrown.
TEST(LoopFiles, ClosingVertexAndDamagedFiles) {
  testing::TempDir dir;
  ClosedMesh closed;
  testing::LoadClosedMesh(testing::ExampleMesh("torus_2holes.off"), closed);
  // torus_2holes lacks the triangle 0, 16, 17: its closing vertex joins both.
  int apex = -1;
  for (int v : closed.extraVertices)
    if (closed.mesh.EdgeIndex(v, 16).second && closed.mesh.EdgeIndex(v, 17).second) apex = v;
  ASSERT_GE(apex, 0);
  // Runs 16, apex, 17, ..., 31 and back to 16: 17 vertices, going round through the closing vertex
  // instead of straight from 16 to 17.
  std::vector<int> meridian = {16, apex};
  for (int j = 1; j < 16; ++j) meridian.push_back(16 + j);
  std::vector<int> equator;
  // Takes position 8 of each ring of 16. Ids past 517 are one lower than on the full grid: i = 31
  // gives 504, but i = 32 gives 519, not 520.
  for (int i = 0; i < 64; ++i) equator.push_back(16 * i + 8 - (16 * i + 8 > 517 ? 1 : 0));
  const EdgeLoop handle = Cycle(closed.mesh, meridian), tunnel = Cycle(closed.mesh, equator);
  {
    testing::ScopedWorkingDirectory cd(dir.path());
    StagedFiles files;
    WriteLoopFile("holes", closed.mesh, {tunnel}, {handle}, files);
    // The scene shows the surface without its closing. The first added vertex's id equals the
    // number of file vertices, and the 6 + 3 triangles that close the two holes are taken off.
    WriteGeomviewScene("holes", closed.mesh, {tunnel}, {handle}, closed.mesh.fileTriangles,
                       *closed.extraVertices.begin(), int(closed.mesh.triangles.size()) - 6 - 3,
                       1.0f / 10000.0f, files);
    files.Commit();
  }
  EXPECT_EQ(testing::CheckLoopFiles(dir.path().string(), "holes", closed), std::vector<std::string>{});
  EXPECT_EQ(testing::ReadWrittenLoops(dir.path().string(), "holes", closed.mesh).handle, std::vector<EdgeLoop>{handle});

  const std::string list = testing::ReadTextFile(dir / "loops_holes.list");
  // The .lop file stays whole, so the cut list is the only problem expected.
  testing::WriteTextFile(dir / "loops_holes.list", list.substr(0, list.size() / 2));
  EXPECT_EQ(
      testing::CheckLoopFiles(dir.path().string(), "holes", closed),
      std::vector<std::string>{dir / "loops_holes.list" + ": the mesh block does not hold its vertices and faces"});
  EXPECT_EQ(testing::CheckLoopFiles(dir.path().string(), "missing", closed),
            std::vector<std::string>{"cannot open " + dir / "loops_missing.lop"});
}

}  // namespace
}  // namespace loomik
