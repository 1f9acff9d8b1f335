#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "common/FatalError.h"
#include "mesh/HeightDirection.h"
#include "reeb/LoopBasis.h"
#include "support/ExpectFatal.h"
#include "support/ClosedSurfaces.h"
#include "support/GenusSurface.h"
#include "support/LoopBasisRun.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"
#include "support/UnbuiltReebGraph.h"

namespace loomik {
namespace {

using testing::MeshData;

using Basis = testing::LoopBasisRun;

const unsigned kSeeds[] = {1, 2, 3};

class LoopBasisOnSurfaces : public ::testing::TestWithParam<testing::ClosedSurface> {};

bool Joins(const SimplifiedArc& arc, int a, int b) {
  return (arc.lowerNode == a && arc.upperNode == b) || (arc.lowerNode == b && arc.upperNode == a);
}

TEST_P(LoopBasisOnSurfaces, OneVerticalLoopPerHandleFromAnUpForkingBase) {
  for (unsigned seed : kSeeds) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Basis b;
    GetParam().load(b.data);
    b.Build(seed);
    const ReebGraph& g = b.graph;
    const LoopBasis& basis = b.basis;
    EXPECT_EQ(b.console.str().find("not level set edge"), std::string::npos) << b.console.str();

    ASSERT_EQ(int(basis.verticalLoops.size()), GetParam().genus);
    ASSERT_EQ(basis.criticalPairing.size(), basis.verticalLoops.size());
    float previousBase = -INFINITY;
    for (std::size_t k = 0; k < basis.verticalLoops.size(); ++k) {
      const ReebLoop& loop = basis.verticalLoops[k];
      const std::vector<int>& nodes = loop.nodes;
      ASSERT_GE(nodes.size(), 3u);
      const int base = nodes.front();
      EXPECT_EQ(nodes.back(), base);
      EXPECT_EQ(basis.nodeType[base], kUpFork);
      ASSERT_EQ(loop.arcs.size(), nodes.size() - 1);
      for (std::size_t t = 0; t + 1 < nodes.size(); ++t)
        EXPECT_TRUE(Joins(basis.simplifiedArcs[loop.arcs[t]], nodes[t], nodes[t + 1])) << "arc " << t;
      EXPECT_TRUE(loop.pathType == 0 || loop.pathType == 1);

      // The pairing holds the loop's highest node and its base, the lowest.
      EXPECT_EQ(basis.criticalPairing[k].second, base);
      for (int n : nodes) {
        EXPECT_LE(float(g.Height(n)), float(g.Height(basis.criticalPairing[k].first)));
        EXPECT_FALSE(g.IsBelow(n, base));
      }
      // Loops come in the order of their base heights.
      EXPECT_GE(float(g.Height(base)), previousBase);
      previousBase = float(g.Height(base));
    }
  }
}

TEST_P(LoopBasisOnSurfaces, LabelsAndVertexMappingAgree) {
  Basis b;
  GetParam().load(b.data);
  b.Build(kSeeds[0]);
  const ReebGraph& g = b.graph;
  const LoopBasis& basis = b.basis;
  const int s = int(basis.simplifiedArcs.size());
  for (int k = 0; k < s; ++k) {
    const SimplifiedArc& arc = basis.simplifiedArcs[k];
    EXPECT_EQ(arc.label, k + 1);
    EXPECT_TRUE(g.IsBelow(arc.lowerNode, arc.upperNode));
    EXPECT_EQ(basis.vertexSimplifiedArc[arc.lowerNode], 0);
    EXPECT_EQ(basis.vertexSimplifiedArc[arc.upperNode], 0);
  }
  for (int a = 0; a < int(g.arcs.size()); ++a) {
    const ReebArc& arc = g.arcs[a];
    const int label = basis.arcLabel[a];
    ASSERT_TRUE(label >= 1 && label <= s);
    // Each end is either the simplified arc's own interior vertex or one of its ends.
    for (int end : {arc.lowerNode, arc.upperNode}) {
      const int m = basis.vertexSimplifiedArc[end];
      EXPECT_TRUE(m == label || m == 0) << "node " << end;
    }
  }
  int lowest = -1;  // the lowest vertex that some triangle uses
  for (int v = 0; v < int(g.nodes.size()); ++v) {
    const ReebNode& node = g.nodes[v];
    const int m = basis.vertexSimplifiedArc[v];
    if (node.upArcs.size + node.downArcs.size != 0 && (lowest < 0 || g.IsBelow(v, lowest))) lowest = v;
    if (node.upArcs.size + node.downArcs.size == 0) {  // a vertex no triangle uses
      EXPECT_EQ(m, -1) << "vertex " << v;
      EXPECT_EQ(basis.nodeType[v], kUnclassified) << "vertex " << v;
      continue;
    }
    const bool regular = node.upArcs.size == 1 && node.downArcs.size == 1;
    EXPECT_EQ(m > 0, regular) << "vertex " << v;
    if (regular) {
      EXPECT_EQ(basis.arcLabel[node.upArcs.head], m);
      EXPECT_EQ(basis.arcLabel[node.downArcs.head], m);
      EXPECT_EQ(basis.nodeType[v], kUnclassified);
    } else {
      EXPECT_NE(basis.nodeType[v], kUnclassified) << "vertex " << v;
    }
  }
  ASSERT_GE(lowest, 0);
  EXPECT_EQ(basis.nodeType[lowest], kMinimum);
}

TEST_P(LoopBasisOnSurfaces, LevelSetsAreClosedAndLieOnCrossingEdges) {
  Basis b;
  GetParam().load(b.data);
  b.Build(kSeeds[1]);
  const ReebGraph& g = b.graph;
  const LoopBasis& basis = b.basis;
  std::vector<double> sortedHeights = g.vertexHeights;
  std::sort(sortedHeights.begin(), sortedHeights.end());
  const Surface& mesh = b.data.mesh;
  for (const SimplifiedArc& arc : basis.simplifiedArcs) {
    const double L =
        LevelClearOfVertices(sortedHeights, 0.5 * g.Height(arc.lowerNode) + 0.5 * g.Height(arc.upperNode));
    Polygon polygon;
    std::vector<PointType> types;
    CutLevelSetWithPointTypes(g, basis, polygon, types, arc, L, b.console);
    const std::vector<Vector3>& p = polygon.points;
    ASSERT_GE(p.size(), 4u) << "arc " << arc.label;
    ASSERT_EQ(types.size(), p.size());
    EXPECT_EQ(p.front(), p.back());
    EXPECT_EQ(types.front(), types.back());
    std::set<int> edges;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      ASSERT_EQ(types[i].kind, PointKind::kEdge);
      const MeshEdge& e = mesh.edges[types[i].id];
      const double h0 = g.Height(e.v0), h1 = g.Height(e.v1);
      EXPECT_TRUE((h0 < L && L < h1) || (h1 < L && L < h0));
      // The point is on the edge, at height L.
      EXPECT_NEAR(Norm(p[i] - mesh.Position(e.v0)) + Norm(p[i] - mesh.Position(e.v1)),
                  Norm(mesh.Position(e.v1) - mesh.Position(e.v0)), 1e-6);
      EXPECT_NEAR(p[i] * g.heightDirection, L, 1e-6 * (1 + std::fabs(L)));
      EXPECT_TRUE(edges.insert(types[i].id).second) << "edge crossed twice";
      // Consecutive crossings share a triangle.
      const MeshEdge& next = mesh.edges[types[i + 1].id];
      bool shareTriangle = false;
      for (int t : e.adjTriangles)
        for (int u : next.adjTriangles) shareTriangle = shareTriangle || (t == u && t >= 0);
      EXPECT_TRUE(shareTriangle);
    }
    Polygon plain;
    CutLevelSet(g, basis, plain, arc, L, b.console);
    EXPECT_EQ(plain.points.size(), p.size());
  }
}

// The kept answers are LevelSetCrossingOnArc's for the edges (up to some
// 1000 spread over the surface) and special flags of the first arcs, asked
// once and again in another order (the table grows several times on the
// way).
TEST_P(LoopBasisOnSurfaces, KeptCrossingAnswersAreTheDirectOnes) {
  Basis b;
  GetParam().load(b.data);
  b.Build(kSeeds[0]);
  const Surface& mesh = b.data.mesh;
  const int labels = std::min(int(b.basis.simplifiedArcs.size()), 3), edges = int(mesh.edges.size());
  std::vector<int> asked;
  for (int e = 0; e < edges; e += std::max(1, edges / 1000)) asked.push_back(e);
  std::vector<bool> direct;
  for (int label = 1; label <= labels; ++label)
    for (int e : asked)
      for (const bool special : {false, true})
        direct.push_back(LevelSetCrossingOnArc(b.graph, b.basis, label, mesh.edges[e].v0, mesh.edges[e].v1, e, special));
  LevelSetCrossingAnswers answers;
  for (int round = 0; round < 2; ++round)
    for (int label = 1; label <= labels; ++label)
      for (std::size_t k = 0; k < asked.size(); ++k) {
        const std::size_t i = round == 0 ? k : asked.size() - 1 - k;
        for (const bool special : {false, true}) {
          const std::size_t at = (std::size_t(label - 1) * asked.size() + i) * 2 + (special ? 1 : 0);
          ASSERT_EQ(answers.OnArc(b.graph, b.basis, label, asked[i], special), bool(direct[at]))
              << "arc " << label << " edge " << asked[i] << " special " << special << " round " << round;
        }
      }
}

INSTANTIATE_TEST_SUITE_P(Reeb, LoopBasisOnSurfaces, ::testing::ValuesIn(testing::ClosedSurfaces()),
                         [](const ::testing::TestParamInfo<testing::ClosedSurface>& info) {
                           return std::string(info.param.name);
                         });

// The pipe's handle, drawn with these seeds, is two simplified arcs between
// the same two nodes: with seed 2 one is a single Reeb arc straight up and
// the other runs through regular vertices; with seed 12 both are straight
// twins, which no vertex label tells apart. Between the highest regular
// vertex of the two and the upper node, the two cuts are different curves.
TEST(CutLevelSet, TwoArcsBetweenTheSameNodesKeepTheirOwnCurves) {
  struct Case {
    unsigned seed;
    int straight;  // straight Reeb arcs between the two nodes
  };
  for (const Case& c : {Case{2u, 1}, Case{12u, 2}}) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
    Basis b;
    testing::ReadOffFile(testing::TestMesh("pipe.off"), b.data);
    b.Build(c.seed);
    const ReebGraph& g = b.graph;
    const LoopBasis& basis = b.basis;
    const std::vector<int>& arcs = basis.verticalLoops.at(0).arcs;
    ASSERT_EQ(arcs.size(), 2u);
    const SimplifiedArc& first = basis.simplifiedArcs[arcs[0]];
    const SimplifiedArc& second = basis.simplifiedArcs[arcs[1]];
    ASSERT_TRUE(first.lowerNode == second.lowerNode && first.upperNode == second.upperNode);
    int straight = 0;
    for (int reebArc : g.UpArcs(first.lowerNode)) straight += g.arcs[reebArc].upperNode == first.upperNode;
    ASSERT_EQ(straight, c.straight) << "the fixture has changed";
    double highestInside = g.Height(first.lowerNode);
    for (int v = 0; v < int(g.nodes.size()); ++v) {
      const int m = basis.vertexSimplifiedArc[v];
      if (m == first.label || m == second.label) highestInside = std::max(highestInside, g.Height(v));
    }

    const double L = 0.5 * highestInside + 0.5 * g.Height(first.upperNode);
    std::set<int> edges[2];
    for (int k = 0; k < 2; ++k) {
      Polygon polygon;
      std::vector<PointType> types;
      CutLevelSetWithPointTypes(g, basis, polygon, types, k == 0 ? first : second, L, b.console);
      for (const PointType& t : types) edges[k].insert(t.id);
    }
    for (int e : edges[0]) EXPECT_EQ(edges[1].count(e), 0u) << "edge " << e << " on both curves";
  }
}

// A torus around the z axis. With heights measured nearly along z it lies
// flat: just over its first saddle the level set is two nested circles (type
// 0). With heights measured along x or y it stands on its rim and the two
// circles lie side by side (type 1).
TEST(LevelClearOfVertices, MovesALevelOffAVertexHeight) {
  const std::vector<double> sortedHeights{1.0, 2.0, 2.0, 3.0};
  EXPECT_EQ(LevelClearOfVertices(sortedHeights, 1.5), 1.5);
  EXPECT_EQ(LevelClearOfVertices(sortedHeights, 2.0), 2.5);
  EXPECT_EQ(LevelClearOfVertices(sortedHeights, 1.0), 1.5);
  EXPECT_EQ(LevelClearOfVertices(sortedHeights, 3.0), 3.0);  // nothing above: unchanged
}

TEST(LevelSetTrace, LevelThroughAVertexStopsInsteadOfLooping) {
  Basis b;
  testing::ReadOffText(testing::TorusOff(16, 8), b.data);
  b.Build(1u);
  const ReebGraph& g = b.graph;
  const LoopBasis& basis = b.basis;
  const Surface& mesh = b.data.mesh;
  // A regular vertex v and the far edge of one of its triangles that crosses h(v).
  for (int v = 0; v < int(mesh.vertices.size()); ++v) {
    const int label = basis.vertexSimplifiedArc[v];
    if (label <= 0) continue;
    for (int e = 0; e < int(mesh.edges.size()); ++e) {
      const MeshEdge& edge = mesh.edges[e];
      const MeshTriangle& t = mesh.triangles[edge.adjTriangles[0]];
      const bool opposite = (t.v0 == v || t.v1 == v || t.v2 == v) && edge.v0 != v && edge.v1 != v;
      const double L = g.Height(v);
      if (!opposite || !((g.Height(edge.v0) < L) != (g.Height(edge.v1) < L))) continue;
      Polygon polygon;
      std::vector<PointType> types;
      try {
        TraceLevelSetFromEdgeWithPointTypes(g, basis, polygon, types, e, L, v, label, false, b.console);
        FAIL() << "no error raised";
      } catch (const FatalError& error) {
        EXPECT_EQ(error.status(), kExitInternal);
        EXPECT_NE(error.lines()[0].find("LEVEL SET WALK STUCK"), std::string::npos);
      }
      return;
    }
  }
  FAIL() << "no suitable vertex";
}

TEST(VerticalLoopType, LevelThroughALatticeVertexIsMovedOff) {
  // On this plate, halfway between an up-fork and the arcs above it lies
  // exactly at a vertex height for this direction.
  Basis b;
  testing::ReadOffText(testing::GenusPlateOff(2, 3), b.data);
  b.Build(Vector3(0.1, -0.9, 0.42));
  EXPECT_EQ(b.basis.verticalLoops.size(), 2u);
}

TEST(VerticalLoopType, FlatTorusNestsUprightTorusDoesNot) {
  struct Case {
    Vector3 direction;
    int type;
  };
  const Case cases[] = {{{0.05, 0.031, 1.0}, 0}, {{1.0, 0.043, 0.061}, 1}, {{0.071, 1.0, -0.03}, 1}, {{-0.04, 0.02, 1.0}, 0}};
  for (const Case& c : cases) {
    Basis b;
    testing::ReadOffText(testing::TorusOff(48, 24), b.data);
    b.Build(c.direction);
    ASSERT_EQ(b.basis.verticalLoops.size(), 1u);
    EXPECT_EQ(b.basis.verticalLoops[0].pathType, c.type) << c.direction[0] << " " << c.direction[1];
    std::vector<Polygon> levelSets;
    const int base = b.basis.verticalLoops[0].nodes[0];
    std::vector<double> sortedHeights = b.heights;
    std::sort(sortedHeights.begin(), sortedHeights.end());
    LevelSetCrossingAnswers answers;
    EXPECT_EQ(DetermineVerticalLoopType(b.graph, b.basis, base, levelSets, sortedHeights, answers, b.console), c.type);
    ASSERT_EQ(levelSets.size(), 2u);  // no other curve at that height
  }
}

// A hand-made graph on isolated vertices: nodes 0 (bottom) and 1 (top) joined
// by two arcs. Node 0 has two arcs up and none down, which fits no critical
// type, so the loop that the second arc closes has no up-forking base.
TEST(ComputeLoopBasis, LoopWithoutUpForkingBaseStopsWithStatus2) {
  Surface mesh;
  mesh.vertices.resize(2);
  const std::vector<double> heights{0.0, 1.0};
  ReebGraph g = testing::UnbuiltReebGraph(&mesh, heights);
  g.nodes.resize(2);
  for (int n = 0; n < 2; ++n) g.nodes[n].vertex = n;
  for (int a = 0; a < 2; ++a) {
    ReebArc arc;
    arc.lowerNode = 0;
    arc.upperNode = 1;
    g.arcs.push_back(arc);
    ListPushBack(g.nodes[0].upArcs, g.arcs, &ReebArc::upLink, a);
    ListPushBack(g.nodes[1].downArcs, g.arcs, &ReebArc::downLink, a);
  }
  std::ostringstream console;
  testing::ExpectFatal([&] { ComputeLoopBasis(g, console); }, {"NOT a upforking node"}, kExitLoopBasis);
  // Node 0 ends both simplified arcs and stays unclassified.
  const LoopBasis simplified = SimplifyReebGraph(g);
  ASSERT_EQ(simplified.simplifiedArcs.size(), 2u);
  for (const SimplifiedArc& arc : simplified.simplifiedArcs) EXPECT_EQ(arc.lowerNode, 0);
  EXPECT_EQ(simplified.nodeType[0], kUnclassified);
}

}  // namespace
}  // namespace loomik
