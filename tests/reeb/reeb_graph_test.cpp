#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ReebGraphChecks.h"
#include "common/FatalError.h"
#include "mesh/HeightDirection.h"
#include "reeb/ReebGraph.h"
#include "reeb/ReebGraphBuilder.h"
#include "support/ExpectFatal.h"
#include "support/ClosedSurfaces.h"
#include "support/GenusSurface.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"
#include "support/UnbuiltReebGraph.h"

namespace loomik {
namespace {

using testing::MeshData;

/// A graph set up on a mesh and heights as the driver sets it up.
void Prepare(ReebGraph& g, const MeshData& data, const std::vector<double>& heights) {
  g = testing::UnbuiltReebGraph(&data.mesh, heights);
}

std::vector<std::pair<int, int>> ArcEnds(const ReebGraph& g) {
  std::vector<std::pair<int, int>> ends;
  for (const ReebArc& arc : g.arcs) ends.emplace_back(arc.lowerNode, arc.upperNode);
  return ends;
}

// Heights along these directions; the axis gives many equal heights on the
// generated meshes, and the zero direction makes every height equal, so that
// the vertex index alone orders the vertices.
const std::vector<Vector3> kDirections = {
    Vector3(0.3178, 0.5862, 0.7451), Vector3(-0.6124, 0.2213, 0.7589), Vector3(0.1, -0.9, 0.42),
    Vector3(0, 0, 1), Vector3(0, 0, 0)};

class ClosedMeshes : public ::testing::TestWithParam<testing::ClosedSurface> {};

/// Streams every triangle with a builder in the given mode and finishes;
/// Finish throws when a path or a path position outlived its edge.
void StreamAll(ReebGraph& g, ReebGraphBuilder::Mode mode) {
  ReebGraphBuilder builder(g, mode);
  for (int t = 0; t < int(g.surface->triangles.size()); ++t) builder.AddTriangle(t);
  builder.Finish();
}

/// One mesh and heights streamed in both modes: with regular nodes
/// contracted on the way, and the reference that keeps every node.
struct BothModes {
  ReebGraph contracted, reference;

  BothModes(const MeshData& data, const std::vector<double>& heights) {
    Prepare(contracted, data, heights);
    Prepare(reference, data, heights);
    StreamAll(contracted, ReebGraphBuilder::Mode::kContractRegularNodes);
    StreamAll(reference, ReebGraphBuilder::Mode::kKeepAllNodes);
  }
};

std::vector<std::pair<int, int>> SortedArcEnds(const ReebGraph& g) {
  std::vector<std::pair<int, int>> ends = ArcEnds(g);
  std::sort(ends.begin(), ends.end());
  return ends;
}

// Streams the whole mesh and checks what must hold for every closed surface
// and every height function. Contracting regular nodes on the way must give
// the very graph that keeping every node gives.
TEST_P(ClosedMeshes, GraphHasOneCyclePerHandle) {
  MeshData data;
  GetParam().load(data);
  const Surface& mesh = data.mesh;
  const int V = int(mesh.vertices.size()), E = int(mesh.edges.size()), F = int(mesh.triangles.size());
  const testing::ClosedSurface& surface = GetParam();
  ASSERT_EQ(V - E + F, 2 * surface.components - 2 * surface.genus + surface.unusedVertices)
      << "the fixture is not the surface it claims";

  for (const Vector3& d : kDirections) {
    SCOPED_TRACE(::testing::Message() << "direction " << d[0] << " " << d[1] << " " << d[2]);
    const std::vector<double> heights = VertexHeights(mesh, d);
    // Every edge of a closed mesh is complete: building in either mode
    // leaves no path and no path position.
    std::unique_ptr<BothModes> built;
    ASSERT_NO_THROW(built = std::make_unique<BothModes>(data, heights));
    const BothModes& both = *built;
    const ReebGraph &g = both.contracted, &reference = both.reference;

    ASSERT_EQ(int(g.nodes.size()), V);
    testing::ExpectConsistentLists(g);
    // An unused vertex is a node without arcs.
    EXPECT_EQ(testing::GraphComponents(g), surface.components + surface.unusedVertices);
    EXPECT_EQ(testing::CycleCount(g), GetParam().genus);
    testing::ExpectValencesFitLinks(mesh, g);
    EXPECT_EQ(SortedArcEnds(g), SortedArcEnds(reference));
    testing::ExpectConsistentLists(reference);
  }
}

/// Per node, the upper ends of its up arcs in list order.
std::vector<std::vector<int>> UpListEnds(const ReebGraph& g) {
  std::vector<std::vector<int>> ends(g.nodes.size());
  for (int n = 0; n < int(g.nodes.size()); ++n)
    for (int a : g.UpArcs(n)) ends[n].push_back(g.arcs[a].upperNode);
  return ends;
}

// The stages after the construction read the first and the last arc of an
// up-fork's up list as its left and right arc; contracting regular nodes on
// the way must leave every up list in the order that keeping every node gives.
TEST_P(ClosedMeshes, ContractionKeepsTheOrderOfUpLists) {
  MeshData data;
  GetParam().load(data);
  for (const Vector3& d : kDirections) {
    SCOPED_TRACE(::testing::Message() << "direction " << d[0] << " " << d[1] << " " << d[2]);
    const std::vector<double> heights = VertexHeights(data.mesh, d);
    const BothModes both(data, heights);
    EXPECT_EQ(UpListEnds(both.contracted), UpListEnds(both.reference));
  }
}


INSTANTIATE_TEST_SUITE_P(Reeb, ClosedMeshes, ::testing::ValuesIn(testing::ClosedSurfaces()),
                         [](const ::testing::TestParamInfo<testing::ClosedSurface>& info) {
                           return std::string(info.param.name);
                         });

// The tetrahedron (0 2 1), (0 1 3), (0 3 2), (1 2 3) with its faces in the
// given order.
std::string TetrahedronWithFaces(const std::array<int, 4>& order) {
  const char* faces[4] = {"3 0 2 1\n", "3 0 1 3\n", "3 0 3 2\n", "3 1 2 3\n"};
  std::string text = "OFF\n4 4 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n";
  for (int f : order) text += faces[f];
  return text;
}

// Whatever the order of its faces, a tetrahedron with vertices p < q < r < s
// in the height order has the chain p-q, q-r, r-s. Equal heights are ordered
// by vertex index, in the triangles and at the arc ends alike.
TEST(ReebTetrahedron, ChainInHeightOrderForEveryFaceOrder) {
  struct HeightCase {
    std::vector<double> heights;
    std::array<int, 4> sorted;  // p, q, r, s
  };
  const HeightCase cases[] = {
      {{0.0, 1.0, 2.0, 3.0}, {0, 1, 2, 3}},
      {{2.5, -1.0, 7.0, 0.5}, {1, 3, 0, 2}},
      {{1.0, 0.0, 0.0, 1.0}, {1, 2, 0, 3}},
      {{5.0, 5.0, 5.0, 5.0}, {0, 1, 2, 3}},
      {{0.0, 0.0, -1.0, -1.0}, {2, 3, 0, 1}},
  };
  std::array<int, 4> order = {0, 1, 2, 3};
  do {
    MeshData data;
    testing::ReadOffText(TetrahedronWithFaces(order), data);
    for (const HeightCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << "faces " << order[0] << order[1] << order[2] << order[3]
                                        << ", lowest vertex " << c.sorted[0]);
      ReebGraph g;
      Prepare(g, data, c.heights);
      g.ComputeReebGraph(NullConsole());
      const auto& [p, q, r, s] = c.sorted;
      std::vector<std::pair<int, int>> expected = {{p, q}, {q, r}, {r, s}};
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(SortedArcEnds(g), expected);
      testing::ExpectConsistentLists(g);
      const std::vector<ReebNode>& n = g.nodes;
      EXPECT_EQ(testing::DownUpValence(n[p]), std::make_pair(0, 1));  // minimum
      EXPECT_EQ(testing::DownUpValence(n[q]), std::make_pair(1, 1));  // regular
      EXPECT_EQ(testing::DownUpValence(n[r]), std::make_pair(1, 1));
      EXPECT_EQ(testing::DownUpValence(n[s]), std::make_pair(1, 0));  // maximum
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

// The last face of a tetrahedron finds paths on all three of its edges: it
// creates no arc and only glues them into the chain.
TEST(ReebTetrahedron, TriangleWithThreePathsOnlyGlues) {
  MeshData data;
  testing::ReadOffText(testing::TetrahedronOff(), data);
  const std::vector<double> heights = {0.0, 1.0, 2.0, 3.0};
  ReebGraph g;
  Prepare(g, data, heights);
  ReebGraphBuilder builder(g);
  for (int t = 0; t < 3; ++t) builder.AddTriangle(t);
  // An edge without a path would get a new arc.
  const std::size_t created = g.arcs.size();
  builder.AddTriangle(3);
  EXPECT_EQ(g.arcs.size(), created);
  // Every edge is complete now: no path and no position is left.
  ASSERT_NO_THROW(builder.Finish());
  EXPECT_EQ(SortedArcEnds(g), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}}));
}

// Arcs stay in creation order: the graph is the same on every run, and
// ComputeReebGraph announces itself with its timing line.
TEST(ReebComputeReebGraph, PrintsTimingLineAndIsReproducible) {
  MeshData data;
  testing::ReadOffFile(testing::ExampleMesh("eight.off"), data);
  const std::vector<double> heights = VertexHeights(data.mesh, kDirections[0]);
  ReebGraph first, second;
  Prepare(first, data, heights);
  Prepare(second, data, heights);
  std::ostringstream console;
  first.ComputeReebGraph(console);
  second.ComputeReebGraph(NullConsole());
  EXPECT_EQ(console.str(), "Time for computing Reeb graph :\n");
  EXPECT_EQ(ArcEnds(first), ArcEnds(second));
  EXPECT_EQ(testing::CycleCount(first), 2);
}

// Meshes that are not closed surfaces still get a consistent graph of the
// right shape: nothing is left dangling and the construction ends.
TEST(ReebDamagedMeshes, ConstructionEndsWithConsistentGraph) {
  struct Case {
    const char* name;
    std::string off;
    int components;
  };
  const Case cases[] = {
      // A disk: three faces of a tetrahedron. Its open edges keep their paths.
      {"open_disk", "OFF\n4 3 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n", 1},
      // Two tetrahedra sharing edge 0-1, which has four triangles.
      {"shared_edge",
       "OFF\n6 8 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n0 -1 0\n0 0 -1\n"
       "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n3 0 1 4\n3 0 5 1\n3 0 4 5\n3 1 5 4\n",
       1},
      // A vertex no triangle uses is a node without arcs.
      {"unused_vertex", "OFF\n5 4 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n2 2 2\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData data;
    testing::ReadOffText(c.off, data);
    for (const Vector3& d : kDirections) {
      const std::vector<double> heights = VertexHeights(data.mesh, d);
      const BothModes both(data, heights);
      const ReebGraph &g = both.contracted, &reference = both.reference;
      testing::ExpectConsistentLists(g);
      EXPECT_EQ(testing::GraphComponents(g), c.components);
      EXPECT_EQ(testing::CycleCount(g), 0);
      EXPECT_EQ(SortedArcEnds(g), SortedArcEnds(reference));
    }
  }
}

// A triangle that repeats a vertex would glue an edge to itself without end:
// the mesh is rejected instead. The reader refuses such a triangle, so it is
// made here by damaging a mesh after reading.
TEST(ReebDamagedMeshes, TriangleRepeatingAVertexIsRejected) {
  MeshData data;
  testing::ReadOffText(testing::TetrahedronOff(), data);
  data.mesh.triangles[2].v0 = data.mesh.triangles[2].v1;
  const std::vector<double> heights = VertexHeights(data.mesh, kDirections[0]);
  ReebGraph g;
  Prepare(g, data, heights);
  testing::ExpectFatal([&] { g.ComputeReebGraph(NullConsole()); },
                       {"ERROR: invalid mesh: triangle 2 uses vertex " + std::to_string(data.mesh.triangles[2].v1) +
                        " twice"},
                       kExitBadMesh);
}

// Inputs that do not fit the mesh are a fault of the caller, reported before
// anything is read out of range.
TEST(ReebInputs, InconsistentInputsAreRejected) {
  MeshData data;
  testing::ReadOffText(testing::TetrahedronOff(), data);
  const std::vector<double> heights = {0, 1, 2, 3}, tooFew = {0, 1, 2};
  const std::vector<std::pair<const char*, std::function<void(ReebGraph&)>>> cases = {
      {"no mesh", [&](ReebGraph& g) { g.edgeCount = 6; }},
      {"no heights", [&](ReebGraph& g) { g = testing::UnbuiltReebGraph(&data.mesh, {}); }},
      {"too few heights", [&](ReebGraph& g) { g = testing::UnbuiltReebGraph(&data.mesh, tooFew); }},
      {"edge count", [&](ReebGraph& g) { g = testing::UnbuiltReebGraph(&data.mesh, heights), g.edgeCount = 5; }},
  };
  for (const auto& [name, setUp] : cases) {
    SCOPED_TRACE(name);
    ReebGraph g;
    setUp(g);
    testing::ExpectFatalStatus([&] { g.ComputeReebGraph(NullConsole()); }, kExitInternal);
  }
}

}  // namespace
}  // namespace loomik
