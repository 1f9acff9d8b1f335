/*
 * Checks that ComputeAnnotation gives the edges of a surface bit vectors whose sums modulo 2
 * identify the homology class of a closed walk. Each surface case loads a mesh, may reorder its
 * triangles, and is then tested on the triangle sums and on the rank over a cycle basis. A torus
 * with known loops gives a direct check of the sums. The last group damages the input after
 * reading, or reads a bad surface, and expects a fatal error with a given message and status.
 */
#include "shortening/AnnotationComputation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <random>
#include <sstream>

#include "common/FatalError.h"
#include "shortening/Z2Algebra.h"
#include "support/ExpectFatal.h"
#include "support/LoopChecks.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

/// Runs ComputeAnnotation on the reader's mesh and triangles.
std::vector<Annotation> Annotate(const testing::MeshData& data) {
  const std::vector<Annotation> annotations = ComputeAnnotation(data.mesh);
  return annotations;
}

Annotation SumOfEdges(const std::vector<Annotation>& annotations, const std::vector<int>& edges) {
  // The first edge supplies the width of the sum, so the list must not be empty. An edge listed
  // twice cancels out.
  Annotation sum(annotations[std::size_t(edges.front())].size(), 0);
  for (int e : edges) testing::AddAnnotations(sum, annotations[std::size_t(e)], sum);
  return sum;
}

/// The edges of the closed walk through the given vertices.
std::vector<int> WalkEdges(const Surface& mesh, const std::vector<int>& vertices) {
  std::vector<int> edges;
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    // The modulo closes the walk: with eight vertices the last edge joins the eighth to the first.
    // A missing edge fails the test, but the loop goes on.
    const auto [id, found] = mesh.EdgeIndex(vertices[k], vertices[(k + 1) % vertices.size()]);
    EXPECT_TRUE(found);
    edges.push_back(id);
  }
  return edges;
}

/// Rank of the annotations of the fundamental cycles of a breadth-first
/// spanning forest. These cycles span all cycles, so this is the rank of the
/// map from homology classes to annotations.
std::size_t RankOnCycles(const Surface& mesh, const std::vector<Annotation>& annotations, std::size_t r) {
  const std::size_t nv = mesh.vertices.size();
  // Holds for each vertex the sum of the annotations along the tree path from its root; a root
  // keeps the zero vector.
  std::vector<Annotation> fromRoot(nv, Annotation(r, 0));
  std::vector<bool> reached(nv, false), treeEdge(mesh.edges.size(), false);
  // Starting again from each unreached vertex covers separate components and vertices without
  // edges.
  for (std::size_t root = 0; root < nv; ++root) {
    if (reached[root]) continue;
    reached[root] = true;
    std::queue<int> queue;
    queue.push(int(root));
    while (!queue.empty()) {
      const int u = queue.front();
      queue.pop();
      for (int e : mesh.vertices[std::size_t(u)].adjEdges) {
        const MeshEdge& edge = mesh.edges[std::size_t(e)];
        const int w = edge.v0 == u ? edge.v1 : edge.v0;
        if (reached[std::size_t(w)]) continue;
        reached[std::size_t(w)] = true;
        treeEdge[std::size_t(e)] = true;
        testing::AddAnnotations(fromRoot[std::size_t(u)], annotations[std::size_t(e)], fromRoot[std::size_t(w)]);
        queue.push(w);
      }
    }
  }
  Z2EchelonBasis basis(r);
  for (std::size_t e = 0; e < mesh.edges.size(); ++e) {
    if (treeEdge[e]) continue;
    const MeshEdge& edge = mesh.edges[e];
    Annotation cycle;
    // The cycle runs from the root to v0, over the edge and back from v1. Any stretch shared by
    // both tree paths is added twice and vanishes modulo 2, so the paths need not be trimmed. On
    // the 24 by 9 torus, 648 edges less 215 tree edges leave 433 such cycles, yet their rank must
    // be 2.
    testing::AddAnnotations(fromRoot[std::size_t(edge.v0)], fromRoot[std::size_t(edge.v1)], cycle);
    testing::AddAnnotations(cycle, annotations[e], cycle);
    basis.Insert(cycle);
  }
  return basis.size();
}

/// The OFF text with one more vertex that no triangle uses.
std::string WithUnusedVertex(const std::string& off) {
  std::istringstream in(off);
  std::string header;
  int nv = 0, nf = 0, ne = 0;
  in >> header >> nv >> nf >> ne;
  // Skips the line break after the counts; otherwise the first getline would return an empty line
  // in place of a vertex.
  in.ignore();
  std::ostringstream out;
  out << "OFF\n" << nv + 1 << ' ' << nf << " 0\n";
  std::string line;
  for (int i = 0; i < nv && std::getline(in, line); ++i) out << line << '\n';
  // The extra vertex goes after the existing ones, so the vertex numbers in the copied triangle
  // lines stay valid.
  out << "5 5 5\n" << in.rdbuf();
  return out.str();
}

/// The same triangles in a shuffled order (each keeping its orientation):
/// the halfedges are then linked around vertices whose facets meet only
/// later, through holes that must be merged.
void ShuffleTriangles(testing::MeshData& data) {
  std::vector<std::array<int, 3>> triangles;
  for (std::size_t t = 0; t + 2 < data.mesh.orientTriangles.size(); t += 3)
    triangles.push_back(
        {data.mesh.orientTriangles[t], data.mesh.orientTriangles[t + 1], data.mesh.orientTriangles[t + 2]});
  std::shuffle(triangles.begin(), triangles.end(), std::mt19937(7));
  // Only orientTriangles is reordered. mesh.triangles and the edges stay as the reader built them,
  // so position t in one list need no longer be the same triangle as position t in the other.
  data.mesh.orientTriangles.clear();
  for (const auto& t : triangles) data.mesh.orientTriangles.insert(data.mesh.orientTriangles.end(), t.begin(), t.end());
}

struct SurfaceCase {
  const char* name;
  std::function<void(testing::MeshData&)> load;
  // The torus with two holes, for example, needs 2 * 1 + (2 - 1) = 3 bits.
  std::size_t bits;  ///< 2g, plus (boundary cycles - 1) on a surface with boundary
};
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class AnnotationOfSurfaces : public ::testing::TestWithParam<SurfaceCase> {};

// The annotation is a homology invariant when every triangle sums to zero,
// and it tells all classes apart when the fundamental cycles reach full rank.
TEST_P(AnnotationOfSurfaces, TrianglesSumToZeroAndClassesAreSeparated) {
  testing::MeshData data;
  GetParam().load(data);
  const std::vector<Annotation> annotations = Annotate(data);
  const std::size_t r = GetParam().bits;

  // Must hold before the sums below, which index the annotations by edge id.
  ASSERT_EQ(annotations.size(), data.mesh.edges.size());
  for (const Annotation& a : annotations) ASSERT_EQ(a.size(), r);
  for (const MeshTriangle& t : data.mesh.triangles)
    ASSERT_TRUE(IsZero(SumOfEdges(annotations, {t.e01, t.e12, t.e02})));
  EXPECT_EQ(RankOnCycles(data.mesh, annotations, r), r);
}

INSTANTIATE_TEST_SUITE_P(
    Annotation, AnnotationOfSurfaces,
    ::testing::Values(
        SurfaceCase{"sphere", [](testing::MeshData& d) { testing::ReadOffText(testing::TetrahedronOff(), d); }, 0},
        SurfaceCase{"torus", [](testing::MeshData& d) { testing::ReadOffText(testing::TorusOff(24, 9), d); }, 2},
        SurfaceCase{"genus2", [](testing::MeshData& d) { testing::ReadOffFile(testing::ExampleMesh("eight.off"), d); },
                    4},
        SurfaceCase{"genus3", [](testing::MeshData& d) { testing::ReadOffFile(testing::TestMesh("genus3.off"), d); },
                    6},
        SurfaceCase{"torus_with_two_holes",
                    [](testing::MeshData& d) { testing::ReadOffFile(testing::ExampleMesh("torus_2holes.off"), d); }, 3},
        SurfaceCase{"genus3_triangles_shuffled",
                    [](testing::MeshData& d) {
                      testing::ReadOffFile(testing::TestMesh("genus3.off"), d);
                      ShuffleTriangles(d);
                    },
                    6},
        SurfaceCase{"torus_with_two_holes_triangles_shuffled",
                    [](testing::MeshData& d) {
                      testing::ReadOffFile(testing::ExampleMesh("torus_2holes.off"), d);
                      ShuffleTriangles(d);
                    },
                    3},
        SurfaceCase{"torus_with_unused_vertex",
                    [](testing::MeshData& d) { testing::ReadOffText(WithUnusedVertex(testing::TorusOff(8, 5)), d); },
                    2}),
    [](const ::testing::TestParamInfo<SurfaceCase>& info) { return std::string(info.param.name); });

TEST(Annotation, TorusMeridianAndLongitudeHaveDifferentNonzeroSums) {
  constexpr int nu = 16, nv = 8;
  testing::MeshData data;
  testing::ReadOffText(testing::TorusOff(nu, nv), data);
  std::vector<Annotation> annotations;
  std::ostringstream console;
  annotations = ComputeAnnotation(data.mesh, console);
  const std::string out = console.str();
  // The elapsed time varies from run to run, so only the text before it and the ending after it
  // are compared.
  EXPECT_EQ(out.rfind("Time for computing edge annotation : \n", 0), 0u) << out;
  EXPECT_EQ(out.substr(out.size() - 4), " s\n\n") << out;

  std::vector<int> meridian, longitude;  // around the tube, around the axis
  // Vertex j of ring i has id nv * i + j. The meridian is therefore 0 to 7, and the longitude 0,
  // 8, 16 up to 120.
  for (int j = 0; j < nv; ++j) meridian.push_back(j);
  for (int i = 0; i < nu; ++i) longitude.push_back(nv * i);
  const Annotation m = SumOfEdges(annotations, WalkEdges(data.mesh, meridian));
  const Annotation l = SumOfEdges(annotations, WalkEdges(data.mesh, longitude));
  EXPECT_FALSE(IsZero(m));
  EXPECT_FALSE(IsZero(l));
  // Two nonzero vectors that differ are independent modulo 2, so the two loops together generate
  // all four classes of the torus.
  EXPECT_NE(m, l);

  // A meridian further along is homologous to the first one.
  std::vector<int> otherMeridian;
  for (int j = 0; j < nv; ++j) otherMeridian.push_back(nv * 5 + j);
  EXPECT_EQ(SumOfEdges(annotations, WalkEdges(data.mesh, otherMeridian)), m);
}

struct BadSurfaceCase {
  const char* name;
  std::string off;
  int swapWithVertex0;  ///< > 0: the triangles swap vertex 0 and this one; < 0: triangle 3
                        ///< repeats its second corner (the reader refuses such a file)
  int status;
  std::string message;
};
void PrintTo(const BadSurfaceCase& c, std::ostream* os) { *os << c.name; }

class AnnotationOfBadSurfaces : public ::testing::TestWithParam<BadSurfaceCase> {};

TEST_P(AnnotationOfBadSurfaces, StopWithMessageAndStatus) {
  const BadSurfaceCase& c = GetParam();
  testing::MeshData data;
  testing::ReadOffText(c.off, data);
  if (c.swapWithVertex0 > 0) {
    // Renames the two vertices in the triangles alone, while the mesh keeps its edges. The
    // triangles still form a consistent surface, so the manifold check has nothing to report and
    // the failure comes when a triangle side has no matching mesh edge. That is why this case
    // expects kExitShortening and not kExitBadMesh.
    for (int& v : data.mesh.orientTriangles) v = v == 0 ? c.swapWithVertex0 : v == c.swapWithVertex0 ? 0 : v;
  }
  // Entries 9 to 11 are the corners of triangle 3, so the mesh needs at least four triangles.
  if (c.swapWithVertex0 < 0) data.mesh.orientTriangles[11] = data.mesh.orientTriangles[10];
  // Reading and damaging the mesh stay outside the lambda, so only an error raised by the
  // annotation itself can satisfy the check.
  testing::ExpectFatal([&] { Annotate(data); }, {c.message}, c.status);
}

const char* kNotManifold = "ERROR: invalid mesh: the triangles do not form a consistently oriented manifold surface";

// Neighbouring triangles must run along their common edge in opposite directions. In the flipped
// case both 0 2 1 and 3 2 1 run from 2 to 1. With three triangles on an edge, 0 1 2 and 0 1 4 both
// run from 0 to 1, which leaves 1 0 3 with two partners.
INSTANTIATE_TEST_SUITE_P(
    Annotation, AnnotationOfBadSurfaces,
    ::testing::Values(
        BadSurfaceCase{"triangle_repeating_a_vertex",
                       "OFF\n4 4 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n", -1, kExitBadMesh,
                       "ERROR: invalid mesh: triangle 3 repeats a vertex"},
        BadSurfaceCase{"one_triangle_flipped",
                       "OFF\n4 4 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 3 2 1\n", 0, kExitBadMesh,
                       kNotManifold},
        BadSurfaceCase{"three_triangles_on_an_edge",
                       "OFF\n5 3 0\n0 0 0\n1 0 0\n0 1 0\n0 -1 0\n0 0 1\n3 0 1 2\n3 1 0 3\n3 0 1 4\n", 0, kExitBadMesh,
                       kNotManifold},
        BadSurfaceCase{"triangles_not_of_the_mesh", testing::TorusOff(10, 6), 33, kExitShortening,
                       "EDGE NOT MATCHED in ANNOTATION COMPUTATION"}),
    [](const ::testing::TestParamInfo<BadSurfaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace loomik
