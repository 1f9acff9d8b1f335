/*
 * Runs meshes with and without holes through the loader and checks what comes out: apex vertices,
 * triangle counts, orientation, genus and error status. Most inputs are small texts built here, by
 * dropping faces from a torus or twisting a grid, and a few are example files. The loading helpers
 * gather the loader's results in one struct, and a shared check then compares the oriented
 * triangle list with the edge table. The boundary walk and the genus formula are also called
 * directly, so a failure can be narrowed to one step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "common/FatalError.h"
#include "mesh/BoundaryClosing.h"
#include "mesh/LoadData.h"
#include "support/ExpectFatal.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

/// The OFF text with the given face indices left out (faces follow the vertices).
std::string WithoutFaces(const std::string& off, const std::vector<int>& removed) {
  // Works line by line, so the text needs one vertex or face per line and no blank or comment
  // lines. The indices in removed count the faces of the input text; dropping face 0 does not
  // shift the meaning of 14.
  std::istringstream in(off);
  std::string header, line;
  int V = 0, F = 0, zero = 0;
  std::getline(in, header);
  in >> V >> F >> zero;
  // Reading the counts with >> stops before the end of their line. This call consumes that rest,
  // which would otherwise be taken as the first vertex line.
  std::getline(in, line);
  std::ostringstream out;
  // The new face count holds only if the removed indices are distinct and below F. A repeated
  // index would lower the count twice but drop one line.
  out << "OFF\n" << V << ' ' << F - int(removed.size()) << " 0\n";
  for (int v = 0; v < V && std::getline(in, line); ++v) out << line << '\n';
  for (int f = 0; f < F && std::getline(in, line); ++f)
    if (std::find(removed.begin(), removed.end(), f) == removed.end()) out << line << '\n';
  return out.str();
}

// Results of one load. extra holds the ids of the apex vertices added to close holes, and
// orgTriangles is the number of triangles before closing, so the closing triangles start at that
// index.
struct Loaded {
  testing::MeshData data;
  std::set<int> extra;
  int orgTriangles = 0;
  int genus = 0;
};

void Load(const std::string& path, Loaded& out, std::ostream& console = NullConsole()) {
  out.genus = LoadData(out.data.mesh, path, out.extra, out.orgTriangles, 10000.0f, console);
}

// The file lives in a local temporary directory, so the load has to finish before this function
// returns.
void LoadText(const std::string& text, Loaded& out) {
  testing::TempDir dir;
  testing::WriteTextFile(dir / "m.off", text);
  Load(dir / "m.off", out);
}

/// Every edge has two triangles that run along it in opposite directions, and
/// the triangle records agree with the oriented list and the edge table.
void ExpectClosedAndConsistentlyOriented(const Surface& mesh, const std::vector<int>& orient) {
  // Guards the indexing below. A fatal assertion leaves only this helper, so the calling test goes
  // on with its next line.
  ASSERT_EQ(orient.size(), 3 * mesh.triangles.size());
  std::map<std::pair<int, int>, int> directed;  // (from, to) -> count
  // Each triangle adds its three sides in walking order; (0, 6, 7) adds 0 to 6, 6 to 7 and,
  // through the modulo, 7 to 0.
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    for (int k = 0; k < 3; ++k) ++directed[{orient[3 * t + k], orient[3 * t + (k + 1) % 3]}];
  for (std::size_t e = 0; e < mesh.edges.size(); ++e) {
    const MeshEdge& edge = mesh.edges[e];
    EXPECT_EQ(edge.triangleCount, 2) << "edge " << e;
    // Two triangles running the same way would give counts 2 and 0 instead of 1 and 1. Looking up
    // a missing direction inserts 0, which fails the check. The inner parentheses keep the macro
    // from splitting its argument at the comma in the braces.
    EXPECT_EQ((directed[{edge.v0, edge.v1}]), 1) << "edge " << e;
    EXPECT_EQ((directed[{edge.v1, edge.v0}]), 1) << "edge " << e;
    for (int t : edge.adjTriangles) EXPECT_TRUE(mesh.EdgeOnTriangle(int(e), t)) << "edge " << e;
  }
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
    EXPECT_TRUE(std::is_sorted(mesh.vertices[v].adjEdges.begin(), mesh.vertices[v].adjEdges.end()));
}

/// Genus of a closed mesh from its Euler characteristic.
int ClosedGenus(const Surface& mesh) {
  // Solves V - E + F = 2 - 2g for g. With 49 vertices, 147 edges and 98 triangles the sum is 0 and
  // the genus 1. The sizes are cast to int before the subtraction because the sum is negative from
  // genus 2 on, and unsigned arithmetic would wrap.
  return 1 - (int(mesh.vertices.size() + mesh.triangles.size()) - int(mesh.edges.size())) / 2;
}

TEST(LoadData, ClosedTorusIsLeftAlone) {
  Loaded r;
  std::ostringstream console;
  Load(testing::ExampleMesh("torus_2k.off"), r, console);
  // The line break belongs to the pattern; without it a reported genus of 10 would match too.
  EXPECT_NE(console.str().find("Mesh has genus : 1\n"), std::string::npos);
  EXPECT_EQ(r.genus, 1);
  EXPECT_TRUE(r.extra.empty());
  EXPECT_EQ(r.orgTriangles, 2048);
  EXPECT_EQ(r.data.mesh.vertices.size(), 1024u);
  EXPECT_EQ(r.data.mesh.normals.size(), r.data.mesh.triangles.size());
}

// A tetrahedron has 4 - 6 + 4 = 2, hence genus 0, which the loader treats as an error with its own
// exit status, not as a result.
TEST(LoadData, GenusZeroStopsWithStatus1) {
  Loaded r;
  try {
    LoadText(testing::TetrahedronOff(), r);
    FAIL() << "no error raised";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.status(), kExitGenusZero);
    EXPECT_EQ(e.lines(), (std::vector<std::string>{"NOTHING IS COMPUTED : ", " ---- MESH HAS GENUS 0!"}));
  }
}

TEST(LoadData, OneMissingTriangleIsClosedByACone) {
  // Torus on an 8 x 6 grid without face 0 = vertices (0, 6, 7).
  Loaded r;
  LoadText(WithoutFaces(testing::TorusOff(8, 6), {0}), r);
  const Surface& m = r.data.mesh;
  // The open mesh has 48 - 144 + 95 = -1; counting the one boundary loop brings this to 0, which
  // is genus 1.
  EXPECT_EQ(r.genus, 1);
  EXPECT_EQ(r.orgTriangles, 95);
  // The file's vertices are 0 to 47, so the apex takes the next free id, 48.
  EXPECT_EQ(r.extra, std::set<int>{48});
  ASSERT_EQ(m.vertices.size(), 49u);
  ASSERT_EQ(m.triangles.size(), 98u);
  // The apex is the mean of the loop's corners, compared exactly after a cast to float, the type
  // in which vertices are stored.
  const Vector3 centroid = (m.Position(0) + m.Position(6) + m.Position(7)) / 3.0;
  EXPECT_EQ(m.vertices[48].x, float(centroid[0]));
  EXPECT_EQ(m.vertices[48].y, float(centroid[1]));
  EXPECT_EQ(m.vertices[48].z, float(centroid[2]));
  for (int t = 95; t < 98; ++t) EXPECT_EQ(m.triangles[t].v2, 48);
  EXPECT_EQ(m.vertices[48].adjEdges.size(), 3u);
  ExpectClosedAndConsistentlyOriented(m, r.data.mesh.fileTriangles);
  EXPECT_EQ(ClosedGenus(m), 1);
  // Closing triangles' normals follow their orientation (outwards, like the torus).
  for (int t = 95; t < 98; ++t) {
    const int* o = &r.data.mesh.fileTriangles[3 * t];
    // The cross product of two sides from corner o[0]. Swapping two corners would flip its sign,
    // so this ties the stored normal to the order in fileTriangles.
    Vector3 n = m.Difference(o[1], o[0]) ^ m.Difference(o[2], o[0]);
    Unitize(n);
    EXPECT_EQ(r.data.mesh.normals[t], n);
  }
}

TEST(LoadData, TwoHolesGetTwoApexesInLoopOrder) {
  Loaded r;
  Load(testing::ExampleMesh("torus_2holes.off"), r);
  const Surface& m = r.data.mesh;
  EXPECT_EQ(r.genus, 1);
  EXPECT_EQ(r.extra, (std::set<int>{1023, 1024}));
  EXPECT_EQ(r.orgTriangles, 2041);
  // A loop of n edges is closed by n triangles, here 3 and 6.
  EXPECT_EQ(m.triangles.size(), 2041u + 3 + 6);
  // Only the sum of the two apex degrees is fixed, so the test does not depend on which hole is
  // walked first.
  EXPECT_EQ(m.vertices[1023].adjEdges.size() + m.vertices[1024].adjEdges.size(), 9u);
  ExpectClosedAndConsistentlyOriented(m, r.data.mesh.fileTriangles);
  EXPECT_EQ(ClosedGenus(m), 1);
}

TEST(CheckBoundaries, LoopsFollowTheBoundaryInWalkingOrder) {
  testing::MeshData d;
  testing::ReadOffFile(testing::ExampleMesh("torus_2holes.off"), d);
  std::vector<BoundaryLoop> loops;
  ASSERT_TRUE(CheckBoundaries(d.mesh, loops));
  ASSERT_EQ(loops.size(), 2u);
  std::vector<std::size_t> sizes{loops[0].size(), loops[1].size()};
  // Sorted because the order in which the loops are found is not part of this check.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 6}));
  for (const BoundaryLoop& loop : loops) {
    for (std::size_t j = 0; j < loop.size(); ++j) {
      const MeshEdge& cur = d.mesh.edges[loop[j].first];
      // The modulo pairs the last edge with the first, so the loop must close as well as connect.
      // Each entry is an edge id with the one triangle on that edge.
      const MeshEdge& next = d.mesh.edges[loop[(j + 1) % loop.size()].first];
      EXPECT_EQ(cur.triangleCount, 1);
      EXPECT_EQ(loop[j].second, cur.adjTriangles[0]);
      EXPECT_TRUE(cur.v0 == next.v0 || cur.v0 == next.v1 || cur.v1 == next.v0 || cur.v1 == next.v1);
    }
  }
  testing::MeshData closed;
  testing::ReadOffFile(testing::ExampleMesh("torus_2k.off"), closed);
  std::vector<BoundaryLoop> none;
  EXPECT_FALSE(CheckBoundaries(closed.mesh, none));
  EXPECT_TRUE(none.empty());
}

TEST(CheckBoundaries, HolesTouchingAtAVertexShareNoEdge) {
  // Faces 0 = (0, 6, 7) and 14 = (7, 13, 14) of the 8 x 6 torus meet only at vertex 7.
  testing::MeshData d;
  testing::ReadOffText(WithoutFaces(testing::TorusOff(8, 6), {0, 14}), d);
  std::vector<BoundaryLoop> loops;
  ASSERT_TRUE(CheckBoundaries(d.mesh, loops));
  // Edges are pooled over the loops, so one loop of six and two loops of three both pass; what
  // counts is that no edge is walked twice.
  std::vector<int> edges;
  for (const BoundaryLoop& loop : loops)
    for (const auto& entry : loop) edges.push_back(entry.first);
  std::sort(edges.begin(), edges.end());
  EXPECT_EQ(edges.size(), 6u);
  EXPECT_EQ(std::unique(edges.begin(), edges.end()), edges.end());
}

TEST(CheckBoundaries, DeadEndStopsWithStatus5) {
  // Edge (1, 3) belongs to three triangles, so vertex 3 has one boundary edge
  // only: the walk that reaches it cannot go on.
  testing::MeshData d;
  testing::ReadOffText("OFF\n5 3 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n1 1 1\n3 0 1 3\n3 1 2 3\n3 1 3 4\n", d);
  std::vector<BoundaryLoop> loops;
  try {
    CheckBoundaries(d.mesh, loops);
    FAIL() << "no error raised";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.status(), kExitBadMesh);
    EXPECT_EQ(e.lines(), (std::vector<std::string>{"READING MESH MODEL ERROR : ",
                                                   "--- CAN NOT FIND ADJACENT BOUDNARY EDGE !",
                                                   "--- PLEASE CHECK THE MESH MODEL"}));
  }
}

/// A grid of nu x nv vertices closed around i with a flip of j: with
/// closedAcrossJ a Klein bottle, without it a Moebius strip (nv = 2 gives the
/// strip one quad wide). Both are non-orientable.
std::string TwistedGridOff(int nu, int nv, bool closedAcrossJ) {
  // Maps a grid position to its vertex id. Column nu is column 0 again with j flipped: for the 5 x
  // 2 strip, id(5, 0) is 1 and id(5, 1) is 0.
  auto id = [&](int i, int j) {
    if (i == nu) {
      i = 0;
      // The modulo is for j = 0, where nv - j would be nv, one past the last row.
      j = closedAcrossJ ? (nv - j) % nv : nv - 1 - j;
    }
    return nv * i + (closedAcrossJ ? j % nv : j);
  };
  // An open strip has one row of cells fewer than rows of vertices: 5 x 2 vertices give 5 cells
  // and 10 triangles.
  const int cellsJ = closedAcrossJ ? nv : nv - 1;
  std::ostringstream out;
  out << "OFF\n" << nu * nv << ' ' << 2 * nu * cellsJ << " 0\n";
  // The points lie flat, so the cells at the seam overlap the others; the test depends on how the
  // ids connect, not on the shape.
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) out << i << ' ' << j << " 0\n";
  // Both triangles of a cell run the same way round, so neighbours agree inside the grid and clash
  // only where the flip joins the last column to the first.
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < cellsJ; ++j)
      out << "3 " << id(i, j) << ' ' << id(i + 1, j) << ' ' << id(i + 1, j + 1) << "\n3 " << id(i, j) << ' '
          << id(i + 1, j + 1) << ' ' << id(i, j + 1) << '\n';
  return out.str();
}

// The name also becomes the end of the test's name, where GoogleTest accepts only letters, digits
// and underscores.
struct SurfaceCase {
  const char* name;
  std::string off;
  std::string message;  // expected part of the message
};
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class NotAnOrientedSurface : public ::testing::TestWithParam<SurfaceCase> {};

// Checked before the genus is reported: status 5, the file named, the edge or
// vertex by its file ids and the rule broken.
TEST_P(NotAnOrientedSurface, StopsWithStatus5BeforeTheGenus) {
  testing::TempDir dir;
  const std::string path = dir / "m.off";
  testing::WriteTextFile(path, GetParam().off);
  Loaded r;
  std::ostringstream console;
  // The fragments are given separately, as the path changes with the temporary directory.
  testing::ExpectFatalLineWith([&] { Load(path, r, console); }, kExitBadMesh,
                               {"ERROR: invalid mesh in <" + path + ">: ", GetParam().message});
  EXPECT_EQ(console.str().find("genus"), std::string::npos);
}

const std::string kTetrahedronVertices = "0 0 0\n1 0 0\n0 1 0\n0 0 1\n";

// In the two tetrahedra each edge has exactly two triangles, so only the check around vertex 0 can
// reject them. The first case also runs twice from 0 to 1, yet the message about three triangles
// is expected, so the count has to be reported ahead of the direction.
INSTANTIATE_TEST_SUITE_P(
    LoadData, NotAnOrientedSurface,
    ::testing::Values(
        SurfaceCase{"edge_in_three_triangles", "OFF\n5 3 0\n0 0 0\n1 0 0\n0 1 0\n0 -1 0\n0 0 1\n3 0 1 2\n3 1 0 3\n3 0 1 4\n",
                    "edge (0, 1) lies in 3 triangles; an edge may lie in at most two (non-manifold edge)"},
        SurfaceCase{"two_tetrahedra_sharing_a_vertex",
                    "OFF\n7 8 0\n" + kTetrahedronVertices + "-1 0 0\n0 -1 0\n0 0 -1\n"
                    "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n3 0 4 5\n3 0 5 6\n3 0 6 4\n3 4 6 5\n",
                    "the triangles around vertex 0 do not form a single fan; the surface pinches there"},
        SurfaceCase{"two_triangles_touching_at_a_vertex", "OFF\n5 2 0\n0 0 0\n1 0 0\n0 1 0\n-1 0 0\n0 -1 0\n3 0 1 2\n3 0 3 4\n",
                    "the triangles around vertex 0 do not form a single fan"},
        SurfaceCase{"one_triangle_flipped", "OFF\n4 4 0\n" + kTetrahedronVertices + "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 3 2 1\n",
                    "the triangles (0 2 1) and (3 2 1) run along edge (1, 2) in the same direction"},
        SurfaceCase{"triangle_listed_twice", "OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 1 2\n",
                    "run along edge (0, 1) in the same direction"},
        SurfaceCase{"moebius_strip", TwistedGridOff(5, 2, false), "in the same direction"},
        SurfaceCase{"klein_bottle", TwistedGridOff(6, 4, true), "in the same direction"}),
    [](const ::testing::TestParamInfo<SurfaceCase>& info) { return std::string(info.param.name); });

TEST(GenusFromEulerCharacteristic, RoundsAsTheFormulaSays) {
  struct Case {
    int chi, loops, genus;
  };
  // For an even chi + loops the genus is 1 - (chi + loops) / 2, so -2 with 2 loops gives 1. The
  // odd sums of {-3, 0} and {-2, 1} give 2.5 and 1.5, and 2 is expected for both, so neither
  // cutting off nor rounding up the half fits the table. A negative result, as for chi = 4, is not
  // clamped to 0.
  const Case cases[] = {{0, 0, 1}, {2, 0, 0}, {-2, 0, 2}, {-4, 0, 3}, {-1, 1, 1},
                        {-2, 2, 1}, {0, 2, 0}, {-3, 0, 2}, {-2, 1, 2}, {4, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(GenusFromEulerCharacteristic(c.chi, c.loops), c.genus) << c.chi << " " << c.loops;
}

}  // namespace
}  // namespace loomik
