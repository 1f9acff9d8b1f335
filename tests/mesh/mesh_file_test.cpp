// Reading meshes by file extension: every format ends in the same mesh model
// as its OFF twin.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <thread>

#include "common/FatalError.h"
#include "mesh/MeshFile.h"
#include "support/MeshFixtures.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

// A square pyramid: the base is one quad, the sides are triangles; the
// vertices are numbered in order of first use by the faces, as an STL file
// (which lists only corners) numbers them.
const float kPoints[5][3] = {{0, 0, 0}, {0, 1.5f, 0}, {1, 1.5f, 0}, {1, 0, 0.1f}, {0.5f, 0.7f, 1}};
// The same points as kPoints in decimal form, for the text formats. The two tables must change
// together, since the binary files are written from kPoints and compared with a twin written from
// here.
const char* const kPointText[5] = {"0 0 0", "0 1.5 0", "1 1.5 0", "1 0 0.1", "0.5 0.7 1"};
// Ids count from 0. Neighbouring faces run along their shared edge in opposite directions: the
// base goes from 0 to 1, the first side from 1 to 0.
const std::vector<std::vector<int>> kFaces = {{0, 1, 2, 3}, {1, 0, 4}, {2, 1, 4}, {3, 2, 4}, {0, 3, 4}};

/// The vertex lines, then the face lines "n i1 ... in", as OFF and ASCII PLY
/// write them.
std::string VertexAndFaceLines() {
  // The quad becomes "4 0 1 2 3" and the first side "3 1 0 4".
  std::string text;
  for (const char* p : kPointText) text += std::string(p) + "\n";
  for (const std::vector<int>& f : kFaces) {
    text += std::to_string(f.size());
    for (int v : f) text += " " + std::to_string(v);
    text += "\n";
  }
  return text;
}

// The counts in the header are written out, so they must follow any change to the points or faces.
std::string OffTwin() { return "OFF\n5 5 0\n" + VertexAndFaceLines(); }

// OBJ ids count from 1, so each id is one above its entry in kFaces. The first two faces are
// written by hand, the second with normal references ("2//1"), to cover both spellings; the loop
// therefore starts at face 2 and relies on the rest being triangles.
std::string Obj() {
  std::string text = "# pyramid\no pyramid\n";
  for (const char* p : kPointText) text += std::string("v ") + p + "\n";
  text += "vn 0 0 1\nf 1 2 3 4\nf 2//1 1//1 5//1\n";
  for (std::size_t f = 2; f < kFaces.size(); ++f)
    text += "f " + std::to_string(kFaces[f][0] + 1) + " " + std::to_string(kFaces[f][1] + 1) + " " +
            std::to_string(kFaces[f][2] + 1) + "\n";
  return text;
}

// The parameter real is the declared type of the coordinates. The face list is declared with a
// uchar count and int ids, which PlyBinary must match byte for byte.
std::string PlyHeader(const char* format, const std::string& real = "float") {
  return std::string("ply\nformat ") + format + " 1.0\ncomment pyramid\nelement vertex 5\nproperty " + real +
         " x\nproperty " + real + " y\nproperty " + real + " z\n"
         "element face 5\nproperty list uchar int vertex_indices\nend_header\n";
}

// The type changes only the header; the numbers stay the same text. That lets one body serve for
// float, for double and for the refused int.
std::string PlyAscii(const std::string& real = "float") { return PlyHeader("ascii", real) + VertexAndFaceLines(); }

// The width written is that of T, so callers cast each value to the exact type the file format
// asks for.
template <class T>
void AppendBytes(std::string& text, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));  // the test machine is little-endian, as the files are
  // The length is passed because the bytes may contain zeros, which would end a C string early.
  text.append(bytes, sizeof(T));
}

// Nothing separates the values: 5 points of 12 bytes, then 17 bytes for the quad (a count byte and
// four ids) and 13 for each triangle.
std::string PlyBinary() {
  std::string text = PlyHeader("binary_little_endian");
  for (const auto& p : kPoints)
    for (float c : p) AppendBytes(text, c);
  for (const std::vector<int>& f : kFaces) {
    AppendBytes(text, std::uint8_t(f.size()));
    for (int v : f) AppendBytes(text, std::int32_t(v));
  }
  return text;
}

/// The faces as triangles, the quad split into its fan, as STL lists them.
std::vector<std::vector<int>> FanTriangles() {
  // Fans out from the first corner: (0 1 2 3) gives (0 1 2) and (0 2 3), while a triangle gives
  // itself. The five faces become six triangles, in the order the other readers are expected to
  // produce.
  std::vector<std::vector<int>> triangles;
  for (const std::vector<int>& f : kFaces)
    for (std::size_t i = 1; i + 1 < f.size(); ++i) triangles.push_back({f[0], f[i], f[i + 1]});
  return triangles;
}

// STL has no vertex ids, so equal corners must be merged on reading to get back five vertices. The
// zero normals must not reach the mesh either, as the normals are compared with the twin's.
std::string StlAscii() {
  std::string text = "solid pyramid\n";
  for (const std::vector<int>& t : FanTriangles()) {
    text += "  facet normal 0 0 0\n    outer loop\n";
    for (int v : t) text += std::string("      vertex ") + kPointText[v] + "\n";
    text += "    endloop\n  endfacet\n";
  }
  return text + "endsolid pyramid\n";
}

std::string StlBinary() {
  // The header is exactly 80 bytes, and replacing 7 characters by 7 keeps it so. It does not begin
  // with "solid", the word that opens an ASCII file.
  std::string text(80, ' ');
  text.replace(0, 7, "pyramid");
  const std::vector<std::vector<int>> triangles = FanTriangles();
  AppendBytes(text, std::uint32_t(triangles.size()));
  // Each record takes 50 bytes: 12 for the normal, 36 for the corners and 2 for the attribute
  // count. Six triangles make a file of 84 + 300 = 384 bytes.
  for (const std::vector<int>& t : triangles) {
    for (int k = 0; k < 3; ++k) AppendBytes(text, 0.0f);
    for (int v : t)
      for (float c : kPoints[v]) AppendBytes(text, c);
    AppendBytes(text, std::uint16_t(0));
  }
  return text;
}

void Load(const std::string& path, testing::MeshData& out) { LoadMeshFile(out.mesh, path, 10000.0f); }

// Compares by position and without tolerance, so vertices, edges and triangles must come out in
// the same order, not merely describe the same shape. The fatal size checks come before the loops
// that index both meshes.
void ExpectSameMesh(const testing::MeshData& a, const testing::MeshData& b) {
  ASSERT_EQ(a.mesh.vertices.size(), b.mesh.vertices.size());
  for (std::size_t v = 0; v < a.mesh.vertices.size(); ++v) {
    const MeshVertex &p = a.mesh.vertices[v], &q = b.mesh.vertices[v];
    EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << "vertex " << v;
    EXPECT_EQ(p.adjEdges, q.adjEdges) << "vertex " << v;
  }
  ASSERT_EQ(a.mesh.edges.size(), b.mesh.edges.size());
  for (std::size_t e = 0; e < a.mesh.edges.size(); ++e) {
    const MeshEdge &p = a.mesh.edges[e], &q = b.mesh.edges[e];
    EXPECT_TRUE(p.v0 == q.v0 && p.v1 == q.v1 && p.adjTriangles[0] == q.adjTriangles[0] && p.adjTriangles[1] == q.adjTriangles[1] &&
                p.triangleCount == q.triangleCount)
        << "edge " << e;
  }
  ASSERT_EQ(a.mesh.triangles.size(), b.mesh.triangles.size());
  for (std::size_t t = 0; t < a.mesh.triangles.size(); ++t) {
    const MeshTriangle &p = a.mesh.triangles[t], &q = b.mesh.triangles[t];
    EXPECT_TRUE(p.v0 == q.v0 && p.v1 == q.v1 && p.v2 == q.v2 && p.e01 == q.e01 && p.e12 == q.e12 && p.e02 == q.e02)
        << "triangle " << t;
  }
  EXPECT_EQ(a.mesh.fileTriangles, b.mesh.fileTriangles);
  EXPECT_EQ(a.mesh.normals.size(), b.mesh.normals.size());
  // The size check before this does not stop the function, so the loop is bounded by both lists.
  for (std::size_t t = 0; t < a.mesh.normals.size() && t < b.mesh.normals.size(); ++t)
    EXPECT_TRUE(a.mesh.normals[t][0] == b.mesh.normals[t][0] && a.mesh.normals[t][1] == b.mesh.normals[t][1] &&
                a.mesh.normals[t][2] == b.mesh.normals[t][2])
        << "normal " << t;
}

// The text is held as a function, so a file's content is built only when its test runs.
struct FormatCase {
  const char* name;
  const char* fileName;  // its extension picks the reader
  std::function<std::string()> text;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formats, ReadAsTheSameMeshAsTheOffTwin) {
  testing::TempDir dir;
  testing::WriteTextFile(dir / "twin.off", OffTwin());
  testing::WriteTextFile(dir / GetParam().fileName, GetParam().text());
  testing::MeshData twin, other;
  Load(dir / "twin.off", twin);
  // The twin has a file name of its own, so the case that also writes an OFF file, m.OFF, does not
  // replace it.
  Load(dir / GetParam().fileName, other);
  // The quad is split into the fan (0 1 2), (0 2 3); the triangles follow.
  EXPECT_EQ(twin.mesh.fileTriangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 1, 0, 4, 2, 1, 4, 3, 2, 4, 0, 3, 4}));
  ExpectSameMesh(twin, other);
}

// PlyAscii is wrapped in lambdas because a default argument is lost when a function is stored in
// std::function. The names m.PLY, m.Stl and m.OFF check that the extension is matched in any case.
INSTANTIATE_TEST_SUITE_P(Reader, Formats,
                         ::testing::Values(FormatCase{"obj", "m.obj", Obj},
                                           FormatCase{"ply_ascii", "m.ply", [] { return PlyAscii(); }},
                                           FormatCase{"ply_binary", "m.PLY", PlyBinary},
                                           FormatCase{"ply_double", "m.ply", [] { return PlyAscii("double"); }},
                                           FormatCase{"stl_ascii", "m.stl", StlAscii},
                                           FormatCase{"stl_binary", "m.Stl", StlBinary},
                                           FormatCase{"off_upper_case", "m.OFF", OffTwin}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The readers silence std::cerr while they read; readers on two threads at
// once leave it as they found it.
TEST(PolygonSoupReaders, TwoThreadsAtOnceRestoreStandardError) {
  testing::TempDir dir;
  // Long enough that the threads spend most of their time in the readers.
  std::string unused;
  for (int v = 0; v < 2000; ++v) unused += "v 0.5 0.25 0.125\n";
  testing::WriteTextFile(dir / "m.obj", unused + Obj());
  testing::WriteTextFile(dir / "bad.obj", unused + "foo 1 2 3\n");  // CGAL reports this one on std::cerr
  // Taken before the second thread starts, while nothing else can be replacing the buffer.
  std::streambuf* const original = std::cerr.rdbuf();
  // The mesh itself is not looked at. The FatalError has to be caught here, since an exception
  // leaving a thread's function ends the whole program.
  auto read = [&](const std::string& name) {
    for (int round = 0; round < 100; ++round) {
      try {
        ReadMeshFile(dir / name, 1.0f);
      } catch (const FatalError&) {
      }
    }
  };
  // One thread reads the failing file and the other the good one, so the buffer has to be restored
  // on the error path as well as on the normal one.
  std::thread other(read, "bad.obj");
  read("m.obj");
  // The lambda refers to dir, so the thread must end before dir does. Joining also makes the
  // comparison below free of a race.
  other.join();
  // Saving and restoring without coordination could fail here: the second reader saves the first
  // one's silent buffer, the first restores the original, and the second then puts the silent one
  // back.
  EXPECT_EQ(std::cerr.rdbuf(), original);
}

// Here message is the whole text after the prefix, compared exactly, so a change of wording in the
// loader has to be repeated in the table.
struct BadFormatCase {
  const char* name;
  const char* fileName;
  std::string text;
  std::string message;  // expected after "ERROR: invalid mesh in <path>: "
};
void PrintTo(const BadFormatCase& c, std::ostream* os) { *os << c.name; }

class BadFormats : public ::testing::TestWithParam<BadFormatCase> {};

TEST_P(BadFormats, StopWithStatus5) {
  testing::TempDir dir;
  const std::string path = dir / GetParam().fileName;
  testing::WriteTextFile(path, GetParam().text);
  testing::MeshData r;
  try {
    Load(path, r);
    FAIL() << "no error raised";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.status(), kExitBadMesh);
    // The error must consist of exactly one line.
    EXPECT_EQ(e.lines(), std::vector<std::string>{"ERROR: invalid mesh in <" + path + ">: " + GetParam().message});
  }
}

// In obj_id_out_of_range the id 0 is reported as 3, one past the last of three vertices counted
// from 0. Cutting 20 characters off the PLY text removes the last two faces and leaves the third
// as "3 2 ", a count of three with one id. The file with the repeated vertex keeps to the header's
// five vertices and five faces, so only face 0 is at fault. For m.obj.gz only the last extension
// counts.
INSTANTIATE_TEST_SUITE_P(
    Reader, BadFormats,
    ::testing::Values(
        BadFormatCase{"obj_id_out_of_range", "m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 3 0\n",
                      "face 1: face vertex id 3 is outside 0 ... 2"},
        BadFormatCase{"obj_unknown_statement", "m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nfoo 1 2 3\n",
                      "the obj reader cannot read the file"},
        BadFormatCase{"obj_two_ids", "m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2\n",
                      "face 1: a face needs at least three vertex ids"},
        BadFormatCase{"ply_cut_short", "m.ply", PlyAscii().substr(0, PlyAscii().size() - 20),
                      "the ply reader cannot read the file"},
        BadFormatCase{"ply_property_before_element", "m.ply",
                      "ply\nformat ascii 1.0\nproperty float x\nelement vertex 1\nend_header\n0\n",
                      "the ply reader cannot read the file"},
        BadFormatCase{"ply_negative_count", "m.ply",
                      "ply\nformat ascii 1.0\nelement vertex -1\nproperty float x\nproperty float y\n"
                      "property float z\nend_header\n",
                      "the ply reader cannot read the file"},
        BadFormatCase{"ply_integer_coordinates", "m.ply", PlyAscii("int"), "the ply reader cannot read the file"},
        BadFormatCase{"ply_repeated_vertex", "m.ply", PlyHeader("ascii") + "0 0 0\n1 0 0\n0 1 0\n1 1 0\n2 2 2\n"
                          "3 0 1 1\n3 0 1 2\n3 0 1 2\n3 0 1 2\n3 0 1 2\n",
                      "face 0: a triangle repeats vertex 1 (a triangle needs three distinct vertices)"},
        // CGAL's reader retries a broken ASCII file as binary, where it is too
        // short to hold a triangle.
        BadFormatCase{"stl_cut_short", "m.stl", "solid x\nfacet normal 0 0 0\nouter loop\nvertex 0 0 0\nvertex 1 0\n",
                      "no triangle was read"},
        BadFormatCase{"stl_empty", "m.stl", "", "no triangle was read"},
        BadFormatCase{"unknown_extension", "m.obj.gz", "",
                      "unknown file extension \".gz\" (accepted: .off, .obj, .ply, .stl, in any case)"}),
    [](const ::testing::TestParamInfo<BadFormatCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace loomik
