/*
 * Checks the text of the loop file and the Geomview scene, the loop summary, and the failure on a
 * path that cannot be opened. The fixture builds a small mesh by hand and moves into a temporary
 * directory, so the relative prefix p ends up there as loops_p.lop or loops_p.list. Lop and List
 * stage one file each and commit it before a test reads it back. Loops are lists of edge ids; both
 * writers take tunnel loops first but print handle loops first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/FatalError.h"
#include "output/LoopFileWriters.h"
#include "output/LoopSummary.h"
#include "support/ExpectFatal.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

// Four input vertices with two triangles, plus vertex 4 and triangle 2 as
// hole closing would add them. Coordinates are stored scaled by 10000.
//   edges: 0 (0,1)  1 (1,2)  2 (0,2)  3 (2,3)  4 (0,3)  5 (1,4)  6 (2,4)
class WriterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const float coords[5][3] = {{1.5f, -2, 0.25f}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}};
    for (const auto& c : coords) {
      MeshVertex v;
      v.x = c[0] * 10000.0f;
      v.y = c[1] * 10000.0f;
      v.z = c[2] * 10000.0f;
      mesh.vertices.push_back(v);
    }
    const int ends[7][2] = {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {0, 3}, {1, 4}, {2, 4}};
    for (const auto& e : ends) {
      MeshEdge edge;
      edge.v0 = e[0];
      edge.v1 = e[1];
      mesh.edges.push_back(edge);
    }
    // The triangles keep their default corners, so the faces expected in the scene can only come
    // from orient.
    mesh.triangles.resize(3);
  }

  /// Writes the loop file alone.
  void Lop(const std::string& prefix, const std::vector<EdgeLoop>& tunnel, const std::vector<EdgeLoop>& handle) {
    StagedFiles files;
    WriteLoopFile(prefix, mesh, tunnel, handle, files);
    files.Commit();
  }
  /// Writes the scene alone, over the fixture's first 4 vertices and 2 triangles.
  void List(const std::string& prefix, const std::vector<EdgeLoop>& tunnel, const std::vector<EdgeLoop>& handle,
            float factor) {
    StagedFiles files;
    WriteGeomviewScene(prefix, mesh, tunnel, handle, orient, 4, 2, factor, files);
    files.Commit();
  }

  std::string WriteScene(const std::vector<EdgeLoop>& tunnel, const std::vector<EdgeLoop>& handle) {
    List("p", tunnel, handle, 1.0f / 10000.0f);
    return testing::ReadTextFile(dir / "loops_p.list");
  }

  testing::TempDir dir;
  // Declared after dir: it needs the path at construction and is destroyed first, while the
  // directory still exists.
  testing::ScopedWorkingDirectory cwd{dir.path()};
  Surface mesh;
  std::vector<int> orient{0, 1, 2, 0, 2, 3, 1, 2, 4};
};

const char* const kGreen = " 0.000000 0.800000 0.000000 1.0\n";
const char* const kRed = " 0.800000 0.000000 0.000000 1.0\n";

TEST_F(WriterFixture, LoopFileListsSortedDistinctVertices) {
  // Tunnel loop 0 is two triangles touching along edge (0,2): vertex 0 and 2 once each.
  const std::vector<EdgeLoop> tunnel{{0, 1, 2, 3, 4}};
  // With one tunnel loop, the second handle loop {0, 1} is left out and both counts read 1. Sizes
  // count vertices, not edges: edges 0 to 4 give the tunnel loop four vertices.
  const std::vector<EdgeLoop> handle{{2, 3, 4}, {0, 1}};  // only the first g are written
  Lop("p", tunnel, handle);
  EXPECT_EQ(testing::ReadTextFile(dir / "loops_p.lop"),
            "# there are 1 handle loops\n\n"
            "handle loop 0size(3): 0,2,3,\n\n"
            "# there are 1 tunnel loops\n\n"
            "tunnel loop 0size(4): 0,1,2,3,\n");
}

TEST_F(WriterFixture, ZeroLoopsAndOverwrite) {
  // Longer than the new text, so a tail left over from the old file would show up in the
  // comparison.
  testing::WriteTextFile(dir / "loops_p.lop", "old content that is longer than the new one\n");
  Lop("p", {}, {});
  EXPECT_EQ(testing::ReadTextFile(dir / "loops_p.lop"),
            "# there are 0 handle loops\n\n\n# there are 0 tunnel loops\n\n");
  EXPECT_EQ(WriteScene({}, {}),
            "LIST\n{\n# there are 0 handle loops\n\n\n# there are 0 tunnel loops\n\n"
            "# the mesh\nappearance {+transparent linewidth 1}\n{\nOFF\n4 2 0\n"
            "1.5 -2 0.25\n0 0 0\n1 0 0\n0 1 0\n"
            "3 0 1 2 0.9 0.9 0.9 0.4\n3 0 2 3 0.9 0.9 0.9 0.4\n}\n}\n");
}

TEST_F(WriterFixture, SceneLeavesOutClosingVerticesWhenNoLoopUsesThem) {
  // All loop vertices are below 4, so the mesh part keeps to 4 vertices and 2 triangles. Each loop
  // numbers its own vertices from 0: the tunnel loop's 0, 2, 3 become 0, 1, 2, and its edge (0,3)
  // is written as 2 0 2.
  const std::string scene = WriteScene({{2, 3, 4}}, {{0, 1, 2}});
  EXPECT_EQ(scene, std::string("LIST\n{\n# there are 1 handle loops\n\n") +
                       "# handle loop 0\nappearance {linewidth 6}\n{\nOFF\n3 3 0\n"
                       "1.5 -2 0.25\n0 0 0\n1 0 0\n" +
                       "2 0 1" + kGreen + "2 1 2" + kGreen + "2 0 2" + kGreen + "}\n\n" +
                       "# there are 1 tunnel loops\n\n"
                       "# tunnel loop 0\nappearance {linewidth 6}\n{\nOFF\n3 3 0\n"
                       "1.5 -2 0.25\n1 0 0\n0 1 0\n" +
                       "2 0 1" + kRed + "2 1 2" + kRed + "2 0 2" + kRed + "}\n" +
                       "# the mesh\nappearance {+transparent linewidth 1}\n{\nOFF\n4 2 0\n"
                       "1.5 -2 0.25\n0 0 0\n1 0 0\n0 1 0\n"
                       "3 0 1 2 0.9 0.9 0.9 0.4\n3 0 2 3 0.9 0.9 0.9 0.4\n}\n}\n");
}

TEST_F(WriterFixture, SceneShowsTheClosedMeshWhenALoopUsesAnAddedVertex) {
  // Edge 5 is (1,4) and vertex 4 lies beyond the first 4, so the whole mesh is written with 5
  // vertices and 3 triangles.
  const std::string scene = WriteScene({{1, 5, 6}}, {{0, 1, 2}});
  const std::string tail =
      "# the mesh\nappearance {+transparent linewidth 1}\n{\nOFF\n5 3 0\n"
      "1.5 -2 0.25\n0 0 0\n1 0 0\n0 1 0\n0.5 0.5 1\n"
      "3 0 1 2 0.9 0.9 0.9 0.4\n3 0 2 3 0.9 0.9 0.9 0.4\n3 1 2 4 0.9 0.9 0.9 0.4\n}\n}\n";
  ASSERT_GE(scene.size(), tail.size());
  EXPECT_EQ(scene.substr(scene.size() - tail.size()), tail);
  // Local numbering follows edges by increasing id, v0 before v1: 1, 2, 4.
  EXPECT_NE(scene.find("3 3 0\n0 0 0\n1 0 0\n0.5 0.5 1\n2 0 1" + std::string(kRed) + "2 0 2" + kRed +
                       "2 1 2" + kRed),
            std::string::npos)
      << scene;
}

TEST_F(WriterFixture, LoopVertexOrderNumbersByFirstAppearance) {
  // Edges are taken by increasing id, 1, 5, 6, whatever order the loop lists them in: (1,2)
  // numbers vertices 1 and 2, (1,4) adds 4, and (2,4) adds nothing.
  const std::map<int, int> order = LoopVertexOrder({6, 1, 5}, mesh);  // edges (1,2), (1,4), (2,4)
  EXPECT_EQ(order, (std::map<int, int>{{1, 0}, {2, 1}, {4, 2}}));
}

// Lengths are in file units: the mesh holds coordinates times 10000.
TEST_F(WriterFixture, LoopSummaryGivesEdgeCountsAndLengths) {
  // Triangle 1-2-4: sides 1, sqrt(0.25 + 0.25 + 1) twice.
  const EdgeLoop loop = {1, 5, 6};
  EXPECT_NEAR(LoopLength(loop, mesh, 1.0f / 10000.0f), 1 + 2 * std::sqrt(1.5), 1e-6);
  // Tunnel loop {0, 1, 2} has sides of about 2.51247, 1 and 2.07665, together 5.58912.
  EXPECT_EQ(LoopSummary({{0, 1, 2}}, {loop}, mesh, 1.0f / 10000.0f),
            "handle loop 0: 3 edges, length 3.44949\ntunnel loop 0: 3 edges, length 5.58912\n");
}

TEST_F(WriterFixture, UnwritableOutputStopsWithStatus4) {
  const std::string prefix = "no/such/dir";
  for (int which = 0; which < 2; ++which) {
    // The loops_ part goes before the last component of the prefix, not before the whole path; the
    // folder no/such does not exist in the temporary directory.
    const std::string name = std::string("no/such/loops_dir") + (which == 0 ? ".lop" : ".list");
    testing::ExpectFatal(
        [&] {
          if (which == 0)
            Lop(prefix, {}, {});
          else
            List(prefix, {}, {}, 1.0f);
        },
        {"can not open " + name}, kExitIo);
  }
}

}  // namespace
}  // namespace loomik
