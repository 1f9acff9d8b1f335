/*
 * Checks the OFF reader through the Surface it fills: vertices, sorted triangles, edges with their
 * neighbours, normals and the triangle list as the file orders it. Accepted layouts form one
 * parameterized suite, in which different texts must give the same mesh; rejected texts form
 * another, in which each must stop the run with its own message. Single tests cover scaling,
 * polygon fans, surplus lines and paths that are no regular file. Tests that need the console
 * output or a known path call LoadMeshInOFFformat directly, the others go through Read.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/FatalError.h"
#include "mesh/Surface.h"
#include "support/ExpectFatal.h"
#include "support/MeshFixtures.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

using ReadResult = testing::MeshData;

void Read(const std::string& text, ReadResult& r, float factor = 1.0f) { testing::ReadOffText(text, r, factor); }

// Every layout below holds the same two triangles (0,1,2) and (2,1,3), which
// share edge (1,2) in opposite directions.
struct LayoutCase {
  // Becomes the suffix of the test name through the lambda at the end of the suite, so it must be
  // unique within the suite and hold only letters, digits and underscores.
  const char* name;
  // A std::string and not a C string, because one case carries a NUL byte and its text goes on
  // after it.
  std::string text;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class OffLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OffLayouts, ReadAsTheSameTwoTriangles) {
  ReadResult r;
  Read(GetParam().text, r);
  const Surface& m = r.mesh;
  // Sizes are asserted, not expected: the lines below index up to vertex 3, triangle 1 and edge 4,
  // and a shorter vector would be read past its end.
  ASSERT_EQ(m.vertices.size(), 4u);
  ASSERT_EQ(m.triangles.size(), 2u);
  ASSERT_EQ(m.edges.size(), 5u);
  // The file's own corner order survives here, (2,1,3) for the second triangle, while triangles[1]
  // further down holds the same corners sorted.
  EXPECT_EQ(r.mesh.fileTriangles, (std::vector<int>{0, 1, 2, 2, 1, 3}));
  EXPECT_EQ(m.Position(3), Vector3(1, 1, 0));

  // Edge ids in order of first appearance, (v0,v1), (v1,v2), (v0,v2) per triangle.
  const int ends[5][2] = {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {1, 3}};
  // Both ends are stored smaller id first. The second triangle, sorted to (1,2,3), finds (1,2)
  // already there as edge 1 and adds only (2,3) as edge 3 and (1,3) as edge 4.
  for (int e = 0; e < 5; ++e) {
    EXPECT_EQ(m.edges[e].v0, ends[e][0]);
    EXPECT_EQ(m.edges[e].v1, ends[e][1]);
  }
  const MeshEdge& shared = m.edges[1];
  EXPECT_EQ(shared.triangleCount, 2);
  // Neighbours stand in the order the triangles were read; a boundary edge fills slot 0 and keeps
  // -1 in slot 1, as edge 0 shows.
  EXPECT_EQ(shared.adjTriangles[0], 0);
  EXPECT_EQ(shared.adjTriangles[1], 1);
  EXPECT_EQ(m.edges[0].triangleCount, 1);
  EXPECT_EQ(m.edges[0].adjTriangles[1], -1);

  const MeshTriangle& t1 = m.triangles[1];
  EXPECT_EQ(t1.v0, 1);
  EXPECT_EQ(t1.v1, 2);
  EXPECT_EQ(t1.v2, 3);
  EXPECT_EQ(t1.e01, 1);
  EXPECT_EQ(t1.e12, 3);
  EXPECT_EQ(t1.e02, 4);

  EXPECT_EQ(m.vertices[1].adjEdges, (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(m.vertices[2].adjEdges, (std::vector<int>{1, 2, 3}));

  // Counter-clockwise in the xy plane seen from +z: normals point up.
  ASSERT_EQ(r.mesh.normals.size(), 2u);
  EXPECT_EQ(r.mesh.normals[0], Vector3(0, 0, 1));
  // Normals must come from the file's corner order. For (2,1,3) the sides (1,-1,0) and (1,0,0)
  // have the cross product (0,0,1), whereas the sorted corners (1,2,3) would give (0,0,-1).
  EXPECT_EQ(r.mesh.normals[1], Vector3(0, 0, 1));
}

// The header forms and line layouts that are read: the counts on the header
// line or on the next content line, the header variants whose vertex lines
// carry colours or normals, comments and blank lines anywhere.
INSTANTIATE_TEST_SUITE_P(
    Reader, OffLayouts,
    ::testing::Values(
        LayoutCase{"plain", "OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 2 1 3\n"},
        LayoutCase{"counts_on_header_line", "OFF 4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 2 1 3\n"},
        LayoutCase{"counts_without_edges", "OFF 4 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 2 1 3\n"},
        LayoutCase{"coff_with_colours",
                   "COFF\n4 2 0\n0 0 0 255 0 0 255\n1 0 0 0 255 0 255\n0 1 0 0 0 255 255\n1 1 0 9 9 9 255\n"
                   "3 0 1 2\n3 2 1 3\n"},
        LayoutCase{"noff_with_normals", "NOFF 4 2 0\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n1 1 0 0 0 1\n3 0 1 2\n3 2 1 3\n"},
        LayoutCase{"cnoff", "CNOFF\n4 2 0\n0 0 0 0 0 1 1 1 1 1\n1 0 0 0 0 1 1 1 1 1\n0 1 0 0 0 1 1 1 1 1\n"
                            "1 1 0 0 0 1 1 1 1 1\n3 0 1 2\n3 2 1 3\n"},
        LayoutCase{"comments_and_blank_lines",
                   "# made by hand\n\n  # indented comment\nOFF # the header\n\n# counts follow\n4 2 0\n \t \n0 0 0\n"
                   "# between vertices\n1 0 0\n   \n0 1 0\n1 1 0 # a comment after the numbers\n\n3 0 1 2\n"
                   "# between faces\n3 2 1 3\n"},
        LayoutCase{"windows_line_ends", "OFF\r\n4 2 0\r\n\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n1 1 0\r\n3 0 1 2\r\n3 2 1 3\r\n"},
        LayoutCase{"no_final_newline", "OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 2 1 3"},
        LayoutCase{"face_colours_ignored", "OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2 255 0 0\n3 2 1 3 0.5 0.5 0.5 1\n"},
        LayoutCase{"content_ends_at_nul",
                   std::string("OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 2 1 3\n") + '\0' +
                       "3 9 9 9\n"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(OffReader, ScalesCoordinatesInFloat) {
  ReadResult r;
  // The one face is needed although only coordinates are checked, since a file without a triangle
  // is refused.
  Read("OFF\n3 1 0\n1.5 -2 0.25\n0.1 0 0\n0 0.1 0\n3 0 1 2\n", r, 10000.0f);
  const MeshVertex& v = r.mesh.vertices[0];
  EXPECT_EQ(v.x, 1.5f * 10000.0f);
  EXPECT_EQ(v.y, -2.0f * 10000.0f);
  EXPECT_EQ(v.z, 0.25f * 10000.0f);
  // 0.1 has no exact float form, so the expected value repeats the float product and the
  // comparison can be exact.
  EXPECT_EQ(r.mesh.vertices[1].x, 0.1f * 10000.0f);
}

// A polygon becomes the fan (v0, vi, vi+1), oriented as the polygon.
TEST(OffReader, PolygonBecomesAFan) {
  ReadResult r;
  Read("OFF\n5 1 0\n0 0 0\n1 0 0\n1 1 0\n0.5 1.5 0\n0 1 0\n5 0 1 2 3 4\n", r);
  // Five corners give 5 - 2 = 3 triangles, all starting at vertex 0: vi runs from 1 to 3, with
  // vi+1 closing each one.
  EXPECT_EQ(r.mesh.fileTriangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
  ASSERT_EQ(r.mesh.triangles.size(), 3u);
  EXPECT_EQ(r.mesh.edges.size(), 7u);  // five sides, two diagonals from vertex 0
  for (const Vector3& n : r.mesh.normals) EXPECT_EQ(n, Vector3(0, 0, 1));
}

// What follows the announced faces is ignored, with one warning.
TEST(OffReader, DataBeyondTheCountsIsIgnoredWithOneWarning) {
  ReadResult r;
  testing::TempDir dir;
  testing::WriteTextFile(dir / "m.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n\n3 0 2 1\n7 7 7\nrubbish\n");
  std::ostringstream console;
  LoadMeshInOFFformat(r.mesh, dir / "m.off", 1.0f, console);
  EXPECT_EQ(r.mesh.triangles.size(), 1u);
  EXPECT_EQ(console.str(), "Reading input file <" + (dir / "m.off") + ">\nWARNING: <" + (dir / "m.off") +
                               "> line 8: the rest of the file after the last face is ignored\n");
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
  // The factor of 10000 matters to overflow_after_scaling: 1e36 fits in a float, whose limit is
  // about 3.4e38, but 1e36 * 1e4 = 1e40 does not.
  testing::ExpectFatalLineWith([&] { LoadMeshInOFFformat(r.mesh, path, 10000.0f); }, kExitBadMesh,
                               {"ERROR: invalid mesh in <" + path + ">", GetParam().message});
}

const std::string kThreeVertices = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n";

INSTANTIATE_TEST_SUITE_P(
    Reader, OffErrors,
    ::testing::Values(
        // The header
        ErrorCase{"empty_file", "", "the file holds no OFF header"},
        ErrorCase{"only_comments", "# nothing\n\n   \n", "the file holds no OFF header"},
        ErrorCase{"obj_header", "OBJ\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
                  "line 1: the header is \"OBJ\", not OFF (accepted: OFF, COFF, NOFF, CNOFF)"},
        ErrorCase{"offx_header", "OFFX\n3 1 0\n", "line 1: the header is \"OFFX\", not OFF"},
        ErrorCase{"counts_before_header", "3 1 0\nOFF\n", "line 1: the header is \"3\", not OFF"},
        ErrorCase{"binary_off", "OFF BINARY\n", "line 1: the header line holds \"BINARY\"; expected the vertex, face"},
        ErrorCase{"header_line_with_one_count", "OFF 3\n", "line 1: the header line needs at least the vertex and face"},
        ErrorCase{"four_counts", "OFF 3 1 0 0\n", "line 1: the header line holds \"0\"; expected"},
        ErrorCase{"header_without_counts", "OFF\n# nothing else\n", "the file ends before the counts line"},
        ErrorCase{"counts_not_numbers", "OFF\nthree 1 0\n", "line 2: the counts line holds \"three\""},
        ErrorCase{"negative_count", "OFF\n-3 1 0\n", "line 2: the vertex count -3 is out of range"},
        ErrorCase{"huge_count", "OFF\n3 100000000000 0\n", "line 2: the face count 100000000000 is out of range"},
        // Vertex lines
        ErrorCase{"coordinates_not_numbers", "OFF\n3 1 0\nabc def ghi\n", "line 3: the coordinate \"abc\" is not a number"},
        ErrorCase{"coordinate_with_rubbish", "OFF\n3 1 0\n0 0 0\n1 0 0x\n", "line 4: the coordinate \"0x\" is not a number"},
        ErrorCase{"two_coordinates", "OFF\n3 1 0\n0 0 0\n1.4 0\n", "line 4: a vertex line needs three coordinates"},
        ErrorCase{"nan_coordinate", "OFF\n3 1 0\n0 0 0\nnan 0 0\n0 1 0\n3 0 1 2\n",
                  "line 4: a vertex coordinate is not a finite number"},
        ErrorCase{"overflow_after_scaling", "OFF\n3 1 0\n0 0 0\n1 0 1e36\n0 1 0\n3 0 1 2\n",
                  "line 4: a vertex coordinate is not a finite number"},
        // Face lines
        ErrorCase{"face_declares_two", kThreeVertices + "2 0 1 2\n",
                  "line 6: a face declares 2 vertices; a face needs at least three"},
        ErrorCase{"face_line_ends_early", kThreeVertices + "3 0 1\n", "line 6: the face declares 3 vertex ids but lists 2"},
        ErrorCase{"face_count_not_a_number", kThreeVertices + "x 0 1 2\n", "line 6: the face's vertex count \"x\" is not a number"},
        ErrorCase{"face_id_not_a_number", kThreeVertices + "3 0 b 2\n", "line 6: the face vertex id \"b\" is not a number"},
        ErrorCase{"face_id_too_large", kThreeVertices + "3 0 1 3\n", "line 6: face vertex id 3 is outside 0 ... 2"},
        ErrorCase{"face_id_negative", kThreeVertices + "3 0 -1 2\n", "line 6: face vertex id -1 is outside"},
        ErrorCase{"face_id_huge", kThreeVertices + "3 0 1 99999999999999999999\n", "line 6: face vertex id"},
        ErrorCase{"face_repeats_a_vertex", "OFF\n1 1 0\n0 0 0\n3 0 0 0\n", "line 4: a triangle repeats vertex 0"},
        ErrorCase{"polygon_fan_repeats_a_vertex", "OFF\n4 1 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n4 0 1 2 0\n",
                  "line 7: a triangle repeats vertex 0"},
        // Fewer lines than the header announces
        ErrorCase{"fewer_vertex_lines", "OFF\n4 1 0\n0 0 0\n1 0 0\n", "line 4: the file ends after 2 of the 4 vertex lines its header announces"},
        ErrorCase{"fewer_face_lines", "OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n",
                  "the file ends after 1 of the 2 face lines its header announces"},
        ErrorCase{"absurd_face_count_is_not_allocated", "OFF\n4 1000000000 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n",
                  "the file ends after 1 of the 1000000000 face lines its header announces"},
        ErrorCase{"cut_at_nul", std::string("OFF\n3 1 0\n0 0 0\n1 0") + '\0' + " 0\n0 1 0\n3 0 1 2\n",
                  "line 4: a vertex line needs three coordinates"},
        ErrorCase{"no_faces", "OFF 3 0 0\n0 0 0\n1 0 0\n0 1 0\n", "no triangle was read"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// A missing file, a directory and a device are not read at all (a device such
// as /dev/zero would never end).
TEST(OffReader, InputThatIsNotARegularFileStopsWithStatus4) {
  testing::TempDir dir;
  const std::string missing = dir / "missing.off";
  const std::string folder = dir.path().string();
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {missing, {"ERROR: can NOT open file <" + missing + ">"}},
      {folder, {"ERROR: can NOT open file <" + folder + ">", "--- it is a directory, not a regular file"}},
      {"/dev/zero", {"ERROR: can NOT open file </dev/zero>", "--- it is not a regular file"}},
  };
  for (const auto& [path, lines] : cases) {
    ReadResult r;
    // kExitIo tells input that cannot be opened from a file that was read and held a bad mesh,
    // which ends with kExitBadMesh.
    testing::ExpectFatal([&] { LoadMeshInOFFformat(r.mesh, path, 1.0f); }, lines, kExitIo);
  }
}

}  // namespace
}  // namespace loomik
