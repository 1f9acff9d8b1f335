#include <gtest/gtest.h>

#include "common/FatalError.h"
#include "mesh/SimpleMesh.h"
#include "support/MeshFixtures.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

using ReadResult = testing::MeshData;

void Read(const std::string& text, ReadResult& r, float factor = 1.0f) { testing::ReadOffText(text, r, factor); }

// Every layout below holds the same two triangles (0,1,2) and (2,1,3), which
// share edge (1,2) in opposite directions.
struct LayoutCase {
  const char* name;
  std::string text;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class OffLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OffLayouts, ReadAsTheSameTwoTriangles) {
  ReadResult r;
  Read(GetParam().text, r);
  const _SimpleMesh& m = r.mesh;
  ASSERT_EQ(m.vecVertex.size(), 4u);
  ASSERT_EQ(m.vecTriangle.size(), 2u);
  ASSERT_EQ(m.vecEdge.size(), 5u);
  EXPECT_EQ(r.orient, (std::vector<int>{0, 1, 2, 2, 1, 3}));
  EXPECT_EQ(m.Position(3), Vector3(1, 1, 0));

  // Edge ids in order of first appearance, (v0,v1), (v1,v2), (v0,v2) per triangle.
  const int ends[5][2] = {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {1, 3}};
  for (int e = 0; e < 5; ++e) {
    EXPECT_EQ(m.vecEdge[e].v0, ends[e][0]);
    EXPECT_EQ(m.vecEdge[e].v1, ends[e][1]);
  }
  const _SimpleMeshEdge& shared = m.vecEdge[1];
  EXPECT_EQ(shared.AdjTriNum, 2);
  EXPECT_EQ(shared.AdjTri[0], 0);
  EXPECT_EQ(shared.AdjTri[1], 1);
  EXPECT_EQ(m.vecEdge[0].AdjTriNum, 1);
  EXPECT_EQ(m.vecEdge[0].AdjTri[1], -1);

  const _SimpleMeshTriangle& t1 = m.vecTriangle[1];
  EXPECT_EQ(t1.v0, 1);
  EXPECT_EQ(t1.v1, 2);
  EXPECT_EQ(t1.v2, 3);
  EXPECT_EQ(t1.e01, 1);
  EXPECT_EQ(t1.e12, 3);
  EXPECT_EQ(t1.e02, 4);

  EXPECT_EQ(m.vecVertex[1].adjEdges, (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(m.vecVertex[2].adjEdges, (std::vector<int>{1, 2, 3}));

  // Counter-clockwise in the xy plane seen from +z: normals point up.
  ASSERT_EQ(r.normals.size(), 2u);
  EXPECT_EQ(r.normals[0], Vector3(0, 0, 1));
  EXPECT_EQ(r.normals[1], Vector3(0, 0, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Reader, OffLayouts,
    ::testing::Values(
        LayoutCase{"plain", "OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 2 1 3\n"},
        LayoutCase{"comments_and_blank_lines",
                   "# made by hand\nOFF\n\n# counts follow\n4 2 0\n\n0 0 0\n# between vertices\n1 0 0\n"
                   "0 1 0\n1 1 0\n\n3 0 1 2\n# between faces\n3 2 1 3\n"},
        LayoutCase{"windows_line_ends", "OFF\r\n4 2 0\r\n\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n1 1 0\r\n3 0 1 2\r\n3 2 1 3\r\n"},
        LayoutCase{"no_final_newline", "OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 2 1 3"},
        LayoutCase{"quads_and_colours_use_first_three",
                   "OFF\n4 2 0\n0 0 0 0.5 0.5 0.5\n1 0 0\n0 1 0\n1 1 0\n4 0 1 2 3\n3 2 1 3 255 0 0\n"},
        LayoutCase{"lines_beyond_counts_ignored",
                   "OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 2 1 3\n3 0 1 3\n7 7 7\n"},
        LayoutCase{"content_ends_at_nul",
                   std::string("OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 2 1 3\n") + '\0' +
                       "3 9 9 9\n"},
        LayoutCase{"absurd_counts_are_not_allocated",
                   "OFF\n4 1000000000000 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 2 1 3\n"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(OffReader, ScalesCoordinatesInFloat) {
  ReadResult r;
  Read("OFF\n3 1 0\n1.5 -2 0.25\n0.1 0 0\n0 0.1 0\n3 0 1 2\n", r, 10000.0f);
  const _SimpleMeshVertex& v = r.mesh.vecVertex[0];
  EXPECT_EQ(v.x, 1.5f * 10000.0f);
  EXPECT_EQ(v.y, -2.0f * 10000.0f);
  EXPECT_EQ(v.z, 0.25f * 10000.0f);
  EXPECT_EQ(r.mesh.vecVertex[1].x, 0.1f * 10000.0f);
}

TEST(OffReader, QuirksOfTheLineFormat) {
  ReadResult r;
  // A blank-only line while vertices are expected is a vertex at the origin;
  // a short vertex line leaves its missing coordinates 0.
  Read("OFF\n3 1\n   \n1 0\n0 1 0\n3 0 1 2\n", r);
  ASSERT_EQ(r.mesh.vecVertex.size(), 3u);
  EXPECT_EQ(r.mesh.Position(0), Vector3(0, 0, 0));
  EXPECT_EQ(r.mesh.Position(1), Vector3(1, 0, 0));

  // Too few vertex lines: face lines are read as vertices until the count is met.
  ReadResult shortFile;
  Read("OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 2 1\n", shortFile);
  EXPECT_EQ(shortFile.mesh.vecVertex.size(), 4u);
  EXPECT_EQ(shortFile.mesh.Position(3), Vector3(3, 0, 1));
  EXPECT_EQ(shortFile.mesh.vecTriangle.size(), 1u);
}

struct ErrorCase {
  const char* name;
  std::string text;
  std::string message;  // expected part of the message
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class OffErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(OffErrors, StopWithMessageAndStatus5) {
  testing::TempDir dir;
  const std::string path = dir / "bad.off";
  testing::WriteTextFile(path, GetParam().text);
  ReadResult r;
  try {
    r.mesh.LoadMeshInOFFformat(r.normals, path, r.orient, 10000.0f);
    FAIL() << "no error raised";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.status(), kExitBadMesh);
    ASSERT_EQ(e.lines().size(), 1u);
    EXPECT_NE(e.lines()[0].find("<" + path + ">"), std::string::npos) << e.lines()[0];
    EXPECT_NE(e.lines()[0].find(GetParam().message), std::string::npos) << e.lines()[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, OffErrors,
    ::testing::Values(
        ErrorCase{"face_with_two_ids", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n2 0 1\n",
                  "line 6: a face has fewer than three vertex ids"},
        ErrorCase{"face_id_too_large", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n",
                  "line 6: face vertex id 3 is outside 0 ... 2"},
        ErrorCase{"face_id_negative", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 -1 2\n",
                  "line 6: face vertex id -1 is outside"},
        ErrorCase{"face_id_huge", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 99999999999999999999\n",
                  "line 6: face vertex id"},
        ErrorCase{"nan_coordinate", "OFF\n3 1 0\n0 0 0\nnan 0 0\n0 1 0\n3 0 1 2\n",
                  "line 4: a vertex coordinate is not a finite number"},
        ErrorCase{"overflow_after_scaling", "OFF\n3 1 0\n0 0 0\n1 0 1e36\n0 1 0\n3 0 1 2\n",
                  "line 4: a vertex coordinate is not a finite number"},
        ErrorCase{"no_header", "4 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", "no triangle was read"},
        ErrorCase{"header_without_counts", "OFF\n# nothing else\n", "no triangle was read"},
        ErrorCase{"counts_on_header_line", "OFF 3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
                  "no triangle was read"},
        ErrorCase{"empty_file", "", "no triangle was read"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(OffReader, MissingFileStopsWithStatus4) {
  testing::TempDir dir;
  ReadResult r;
  const std::string path = dir / "missing.off";
  try {
    r.mesh.LoadMeshInOFFformat(r.normals, path, r.orient, 1.0f);
    FAIL() << "no error raised";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.status(), kExitIo);
    EXPECT_EQ(e.lines(), std::vector<std::string>{"ERROR: can NOT open file <" + path + ">"});
  }
}

}  // namespace
}  // namespace loomik
