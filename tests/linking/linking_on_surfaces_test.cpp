#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../loops/LoopsRun.h"
#include "PerPairLinkNumbers.h"
#include "PolygonChecks.h"
#include "linking/LinkNumberMatrix.h"
#include "linking/LinkedPolygonPairs.h"

namespace loomik {
namespace {

using namespace testing;

/// The value at (row, column), 0 when not stored.
int Entry(const SparseRowMatrix& m, int row, int column) {
  for (const SparseRowEntry& e : m[row])
    if (e.first == column) return e.second;
  return 0;
}

/// Checks the block shape the inversion needs: no horizontal-horizontal
/// entry, row g+i of the horizontal rows in columns 0 … i with +-1 at i,
/// row j of the vertical rows in the horizontal columns g+j … 2g-1 with +-1
/// at g+j; every row sorted by column without zeros.
void ExpectLinkingBlockShape(const SparseRowMatrix& m, int g) {
  ASSERT_EQ(int(m.size()), 2 * g);
  for (int row = 0; row < 2 * g; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    for (std::size_t k = 0; k < m[row].size(); ++k) {
      EXPECT_NE(m[row][k].second, 0);
      if (k > 0) {
        EXPECT_LT(m[row][k - 1].first, m[row][k].first);
      }
      const int column = m[row][k].first;
      if (row >= g) {
        EXPECT_LE(column, row - g);  // HV lower triangular, HH empty
      } else if (column >= g) {
        EXPECT_GE(column, g + row);  // VH upper triangular
      }
    }
    const int diagonal = row < g ? Entry(m, row, g + row) : Entry(m, row, row - g);
    EXPECT_TRUE(diagonal == 1 || diagonal == -1) << diagonal;
  }
}

/// inverse * m, as dense rows.
std::vector<std::vector<int>> Product(const SparseRowMatrix& inverse, const SparseRowMatrix& m, int n) {
  std::vector<std::vector<int>> out(inverse.size(), std::vector<int>(n, 0));
  for (std::size_t r = 0; r < inverse.size(); ++r)
    for (const SparseRowEntry& e : inverse[r])
      for (const SparseRowEntry& f : m[e.first]) out[r][f.first] += e.second * f.second;
  return out;
}

/// Checks that the polygon passes through every inner point of the paths
/// of the loop's arcs.
void ExpectRunsThroughInnerPoints(const Polygon& polygon, const ReebLoop& loop, const std::vector<Polygon>& paths) {
  auto key = [](const Vector3& p) { return std::array<double, 3>{p[0], p[1], p[2]}; };
  std::set<std::array<double, 3>> points;
  for (const Vector3& p : polygon.points) points.insert(key(p));
  for (const int arc : loop.arcs) {
    const std::vector<Vector3>& q = paths[arc].points;
    for (std::size_t t = 1; t + 1 < q.size(); ++t) EXPECT_EQ(points.count(key(q[t])), 1u) << "arc " << arc;
  }
}

/// Calls check with the surface taken through its loops on the mesh, for
/// the directions of seeds 1 to 3.
template <class Check>
void ForSeeds(const ClosedSurface& surface, Check check) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    LoopsRun run;
    surface.load(run.data);
    run.BuildPaths(seed);
    check(run);
  }
}

class LinkingOnSurfaces : public ::testing::TestWithParam<ClosedSurface> {};

TEST_P(LinkingOnSurfaces, DisjointClosedPolygonsGiveATriangularMatrixAndItsInverse) {
  ForSeeds(GetParam(), [&](LoopsRun& run) {
    const int g = run.Genus();
    ASSERT_EQ(g, GetParam().genus);

    ForEachLinkedPolygonPair(run.graph, run.basis, run.paths, [&](const LinkedPolygonPair& pair) {
      SCOPED_TRACE("entry (" + std::to_string(pair.row) + ", " + std::to_string(pair.column) + ")");
      EXPECT_TRUE(IsClosed(pair.first.Points()));
      EXPECT_TRUE(IsClosed(pair.second.Points()));
      EXPECT_GT(PolygonDistance(pair.first.Points(), pair.second.Points()), 1e-6);
      if (pair.row < g && pair.column < g) {
        // No shortcut: a chord in place of an arc far (in height) from the
        // other loop can pass through the other loop's detours.
        ExpectRunsThroughInnerPoints(pair.first.Points(), run.basis.verticalLoops[pair.row],
                                     run.paths.separatedOffsetArcPaths);
        ExpectRunsThroughInnerPoints(pair.second.Points(), run.basis.verticalLoops[pair.column],
                                     run.paths.separatedArcPaths);
      }
    }, run.console);

    const LinkingMatrices matrices = LinkNumberMatrixComputing(run.graph, run.basis, run.paths, run.console);
    ExpectLinkingBlockShape(matrices.linkNumbersMatrix, g);
    ASSERT_EQ(int(matrices.invLinkNumbersMatrix.size()), 2 * g);
    // The inverse reduces the matrix to a signed permutation.
    std::set<int> columns;
    for (const std::vector<int>& row : Product(matrices.invLinkNumbersMatrix, matrices.linkNumbersMatrix, 2 * g)) {
      int nonZero = 0;
      for (int c = 0; c < 2 * g; ++c) {
        if (row[c] == 0) continue;
        ++nonZero;
        EXPECT_EQ(std::abs(row[c]), 1);
        columns.insert(c);
      }
      EXPECT_EQ(nonZero, 1);
    }
    EXPECT_EQ(int(columns.size()), 2 * g);
    EXPECT_EQ(run.console.str().find("MORE than one intersection"), std::string::npos);
  });
}

// One projection for all pairs gives the matrix of a direction searched per
// pair: along the direction the run draws, and along the coordinate axes,
// where the axis-aligned edges of the CAD parts make the projection
// degenerate for some pairs, which then search their own direction.
class OneProjection : public ::testing::TestWithParam<ClosedSurface> {};

TEST_P(OneProjection, GivesThePerPairMatrix) {
  ForSeeds(GetParam(), [&](LoopsRun& run) {
    const SparseRowMatrix expected = PerPairLinkNumbers(run.graph, run.basis, run.paths, run.console);
    EXPECT_EQ(LinkNumberMatrixComputing(run.graph, run.basis, run.paths, run.console).linkNumbersMatrix, expected);
    const std::vector<ProjectionFrame> axes = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    // Every way of counting the pairs, in every frame.
    const ProjectionFrame drawn = GenericProjectionFrame(run.graph.heightDirection);
    for (const PairCounting counting : {PairCounting::kAlongLoops, PairCounting::kAlongPaths, PairCounting::kWhole}) {
      EXPECT_EQ(LinkNumbersInFrame(run.graph, run.basis, run.paths, drawn, run.console, counting), expected);
      for (const ProjectionFrame& frame : axes)
        EXPECT_EQ(LinkNumbersInFrame(run.graph, run.basis, run.paths, frame, run.console, counting), expected);
    }
  });
}

std::vector<ClosedSurface> SurfacesAndCadParts() {
  std::vector<ClosedSurface> surfaces = SurfacesWithHandles();
  auto file = [](std::string path) { return [path](MeshData& d) { ReadOffFile(path, d); }; };
  surfaces.push_back({"plate_with_holes", file(TestMesh("plate_with_holes_openscad.off")), 3});
  // Its degenerate saddles split, with detours at nodes one path segment
  // apart (seed 2).
  surfaces.push_back({"drilled_cube", file(TestMesh("drilled_cube_openscad.off")), 5});
  return surfaces;
}

INSTANTIATE_TEST_SUITE_P(Linking, LinkingOnSurfaces, ::testing::ValuesIn(SurfacesWithHandles()), SurfaceName);
INSTANTIATE_TEST_SUITE_P(Linking, OneProjection, ::testing::ValuesIn(SurfacesAndCadParts()), SurfaceName);

}  // namespace
}  // namespace loomik
