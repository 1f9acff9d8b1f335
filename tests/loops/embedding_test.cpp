#include <gtest/gtest.h>

#include <vector>

#include "common/FatalError.h"
#include "loops/MapLoopsBackToMeshLevelSetAndArc.h"
#include "mesh/MeshNavigation.h"
#include "support/ExpectFatal.h"
#include "support/MeshFixtures.h"

namespace loomik {
namespace {

/// The octahedron: 0 at the bottom, 1 2 3 4 round the middle, 5 on top.
void ReadOctahedron(testing::MeshData& data) {
  testing::ReadOffText("OFF\n6 8 0\n0 0 -1\n1 0 0\n0 1 0\n-1 0 0\n0 -1 0\n0 0 1\n"
                       "3 0 2 1\n3 0 3 2\n3 0 4 3\n3 0 1 4\n3 5 1 2\n3 5 2 3\n3 5 3 4\n3 5 4 1\n",
                       data);
}

TEST(VerifyingEmbeddedPath, EveryEdgeJoinsItsTwoVertices) {
  testing::MeshData data;
  ReadOctahedron(data);
  const Surface& mesh = data.mesh;
  auto edge = [&](int a, int b) { return mesh.EdgeIndex(a, b).first; };
  const MapLoopsBackToMeshLevelSetAndArc walker(mesh);
  struct Case {
    const char* name;
    std::vector<int> vertices, edges;
    bool valid;
  };
  const Case cases[] = {
      {"closed triangle", {0, 1, 2, 0}, {edge(0, 1), edge(2, 1), edge(2, 0)}, true},
      {"single vertex", {3}, {}, true},
      {"edge off its vertices", {0, 1, 2}, {edge(0, 1), edge(2, 3)}, false},
      {"edge missing", {0, 1, 2}, {edge(0, 1)}, false},
      {"no edge id", {0, 1}, {-1}, false},
      {"nothing", {}, {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(walker.VerifyingEmbeddedPath(c.vertices, c.edges), c.valid) << c.name;
}

// A step beside a crossed edge goes from the corner facing it to one of its
// ends; a vertex with no triangle on the edge has no such step.
TEST(FindEdgeConnectingTwoVertices, StepsFromTheFacingCornerOnly) {
  testing::MeshData data;
  ReadOctahedron(data);
  const Surface& mesh = data.mesh;
  auto edge = [&](int a, int b) { return mesh.EdgeIndex(a, b).first; };
  const MapLoopsBackToMeshLevelSetAndArc walker(mesh);
  EXPECT_EQ(walker.FindEdgeConnectingTwoVertices(0, 1, edge(1, 2)), edge(0, 1));
  EXPECT_EQ(walker.FindEdgeConnectingTwoVertices(5, 2, edge(1, 2)), edge(5, 2));
  testing::ExpectFatalStatus([&] { walker.FindEdgeConnectingTwoVertices(3, 1, edge(1, 2)); }, kExitInternal);
}

// A level set through a mesh vertex has no edge walk beside it.
TEST(ComputeLevelCycle, VertexOnTheLevelSetEndsTheRun) {
  testing::MeshData data;
  ReadOctahedron(data);
  const Surface& mesh = data.mesh;
  const int e12 = mesh.EdgeIndex(1, 2).first, e23 = mesh.EdgeIndex(2, 3).first;
  const MapLoopsBackToMeshLevelSetAndArc walker(mesh);
  testing::ExpectFatal([&] { walker.ComputeLevelCycle({{e12, PointKind::kEdge}, {3, PointKind::kVertex}, {e23, PointKind::kEdge}, {e12, PointKind::kEdge}}); },
                       {"error in levelset mapping, exist an vertex?"}, kExitLoopBasis);
}

// Turning round a vertex towards the next arc goes once round at most: with
// neither target among the triangles round vertex 0, the run ends instead
// of going round for ever.
TEST(TurnTowardsNextArc, GoesOnceRoundTheVertexAtMost) {
  testing::MeshData data;
  ReadOctahedron(data);
  const Surface& mesh = data.mesh;
  const MapLoopsBackToMeshLevelSetAndArc walker(mesh);
  ArcWalkState state;
  state.currentVertex = 0;
  state.refEdge = mesh.EdgeIndex(0, 1).first;
  state.orientationTriangle = mesh.edges[state.refEdge].adjTriangles[0];

  int init = 3, L = 2;  // on the far side: one or two steps round
  walker.TurnTowardsNextArc(init, L, state);
  const MeshTriangle& reached = mesh.triangles[state.orientationTriangle];
  EXPECT_TRUE(HasCorner(reached, 0));
  EXPECT_TRUE(HasCorner(reached, init));
  EXPECT_TRUE(init == 3 || init == 2);

  int unreachable = 5;
  testing::ExpectFatal([&] { walker.TurnTowardsNextArc(unreachable, 5, state); },
                       {"ARC WALK STUCK : no triangle round vertex 0 holds vertex 5 or vertex 5"}, kExitInternal);
}

}  // namespace
}  // namespace loomik
