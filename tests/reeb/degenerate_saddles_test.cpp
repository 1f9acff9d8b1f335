// Splitting degenerate saddles: a vertex whose link zigzags 2k times (k >= 3)
// becomes k - 1 simple saddles on a surface of the same Euler
// characteristic, and walks on the split surface contract to closed walks on
// the input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "mesh/HeightDirection.h"
#include "reeb/DegenerateSaddles.h"
#include "support/MeshFixtures.h"

namespace loomik {
namespace {

/// A closed sphere: a centre vertex 0 at height 0, a ring of vertices
/// round it whose heights follow `ringUp` (up 0.5 or down 0.5), and a bottom
/// vertex far below closing the ring. With the height direction (0, 0, 1)
/// the centre's link changes side wherever ringUp does.
std::string StarOff(const std::vector<bool>& ringUp) {
  const int n = int(ringUp.size());
  std::ostringstream off;
  off << "OFF\n" << n + 2 << ' ' << 2 * n << " 0\n0 0 0\n";
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    off << std::cos(a) << ' ' << std::sin(a) << ' ' << (ringUp[i] ? 0.5 : -0.5) << '\n';
  }
  off << "0.1 0.2 -3\n";
  for (int i = 0; i < n; ++i) off << "3 0 " << 1 + i << ' ' << 1 + (i + 1) % n << '\n';
  for (int i = 0; i < n; ++i) off << "3 " << n + 1 << ' ' << 1 + (i + 1) % n << ' ' << 1 + i << '\n';
  return off.str();
}

int EulerCharacteristic(const Surface& mesh) {
  return int(mesh.vertices.size()) - int(mesh.edges.size()) + int(mesh.triangles.size());
}

/// Whether consecutive edges of the walk (and the last and the first) share
/// an end, so that the edges can be travelled in this order and come back.
bool IsClosedWalk(const std::vector<int>& walk, const Surface& mesh) {
  if (walk.empty()) return false;
  // The walk leaves the first edge at the end the second edge starts from.
  for (const int start : {mesh.edges[walk[0]].v0, mesh.edges[walk[0]].v1}) {
    int at = start;
    bool ok = true;
    for (const int e : walk) {
      const MeshEdge& edge = mesh.edges[e];
      if (edge.v0 == at)
        at = edge.v1;
      else if (edge.v1 == at)
        at = edge.v0;
      else
        ok = false;
    }
    if (ok && at == start) return true;
  }
  return false;
}

/// The closed walk round vertex v of the split surface along its link.
std::vector<int> WalkRoundVertex(const SplitSurface& surface, int v) {
  std::vector<int> walk;
  // Triangles at v in link order: follow (v, a, b) from b to the next.
  const std::vector<int>& tris = surface.mesh.orientTriangles;
  std::vector<std::pair<int, int>> steps;
  for (std::size_t c = 0; c < tris.size(); c += 3)
    for (int k = 0; k < 3; ++k)
      if (tris[c + k] == v) steps.emplace_back(tris[c + (k + 1) % 3], tris[c + (k + 2) % 3]);
  int at = steps.front().first;
  for (std::size_t n = 0; n < steps.size(); ++n) {
    const auto step = *std::find_if(steps.begin(), steps.end(), [&](const auto& s) { return s.first == at; });
    walk.push_back(surface.mesh.EdgeIndex(step.first, step.second).first);
    at = step.second;
  }
  return walk;
}

struct StarCase {
  const char* name;
  std::vector<bool> ringUp;
  int addedVertices;  // k - 2 for a link of 2k changes
};

class SplitStar : public ::testing::TestWithParam<StarCase> {};

TEST_P(SplitStar, LeavesSimpleSaddlesOnTheSameSurface) {
  const StarCase& c = GetParam();
  testing::MeshData input;
  testing::ReadOffText(StarOff(c.ringUp), input);
  const Vector3 up(0, 0, 1);
  const std::vector<double> heights = VertexHeights(input.mesh, up);
  ASSERT_GT(LinkSignChanges(input.mesh, heights)[0], 4);

  const SaddleSplit split = SplitDegenerateSaddles(input.mesh, up, heights);
  EXPECT_EQ(split.splitVertices, 1);
  ASSERT_EQ(int(split.addedVertices.size()), c.addedVertices);
  EXPECT_EQ(split.addedOrigin, std::vector<int>(c.addedVertices, 0));

  const SplitSurface surface(input.mesh, split);
  EXPECT_EQ(EulerCharacteristic(surface.mesh), EulerCharacteristic(input.mesh));
  const std::vector<int> changes = LinkSignChanges(surface.mesh, VertexHeights(surface.mesh, up));
  EXPECT_LE(*std::max_element(changes.begin(), changes.end()), 4);
  // The first split leaves the centre a simple saddle (added vertices may rise
  // past the ring and end as a maximum: the steps are a tenth of the mean
  // edge, whatever the heights of the neighbours).
  EXPECT_EQ(changes[0], 4);
  // Every edge in exactly two triangles: still a closed surface.
  for (const MeshEdge& e : surface.mesh.edges) EXPECT_EQ(e.triangleCount, 2);

  // Walks round the centre and the added vertices, and round the two
  // triangles closing the last split (across an added edge), contract to
  // closed walks on the input.
  std::vector<std::vector<int>> walks = {WalkRoundVertex(surface, 0)};
  for (std::size_t v = input.mesh.vertices.size(); v < surface.mesh.vertices.size(); ++v)
    walks.push_back(WalkRoundVertex(surface, int(v)));
  for (std::size_t t = surface.mesh.triangles.size() - 2; t < surface.mesh.triangles.size(); ++t) {
    const MeshTriangle& tri = surface.mesh.triangles[t];
    walks.push_back({tri.e01, tri.e12, tri.e02});
  }
  for (const std::vector<int>& walk : walks)
    EXPECT_TRUE(IsClosedWalk(surface.WalkOnInput(walk, input.mesh), input.mesh)) << ::testing::PrintToString(walk);
}

INSTANTIATE_TEST_SUITE_P(
    Links, SplitStar,
    ::testing::Values(StarCase{"monkey_saddle", {true, false, true, false, true, false}, 1},
                      StarCase{"four_fold", {true, false, true, false, true, false, true, false}, 2},
                      StarCase{"uneven_wedges", {true, true, false, true, false, false, false, true, true, false}, 1},
                      StarCase{"five_fold", {false, true, false, true, false, true, false, true, false, true}, 3}),
    [](const ::testing::TestParamInfo<StarCase>& info) { return std::string(info.param.name); });

TEST(SplitDegenerateSaddles, LeavesASurfaceWithoutThemAlone) {
  testing::MeshData input;
  testing::ReadOffText(StarOff({true, false, true, false}), input);
  const Vector3 up(0, 0, 1);
  const SaddleSplit split = SplitDegenerateSaddles(input.mesh, up, VertexHeights(input.mesh, up));
  EXPECT_EQ(split.splitVertices, 0);
  EXPECT_TRUE(split.addedVertices.empty());
  EXPECT_TRUE(split.orientTriangles.empty());
}

}  // namespace
}  // namespace loomik
