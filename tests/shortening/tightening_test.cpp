// Tightening against a brute-force reference: every loop a shortest-path
// tree from any vertex closes with one non-tree edge, and for each group the
// greedy shortest basis among those whose classes lie in its subspace.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <string>
#include <utility>

#include "shortening/AnnotationComputation.h"
#include "shortening/Tightening.h"
#include "support/LoopChecks.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

constexpr float kScale = 1.0f / 10000.0f;

double EdgeLength(const Surface& mesh, int e) {
  return Norm(mesh.Difference(mesh.edges[std::size_t(e)].v0, mesh.edges[std::size_t(e)].v1)) * kScale;
}

double TotalLength(const Surface& mesh, const std::vector<EdgeLoop>& loops) {
  double total = 0;
  for (const EdgeLoop& loop : loops)
    for (int e : loop) total += EdgeLength(mesh, e);
  return total;
}

Annotation Xor(Annotation a, const Annotation& b) {
  for (std::size_t i = 0; i < a.size(); ++i) a[i] ^= b[i];
  return a;
}

/// Length and class of every loop closed by a non-tree edge of the
/// shortest-path tree of every vertex.
std::vector<std::pair<double, Annotation>> AllTreeLoops(const Surface& mesh,
                                                             const std::vector<Annotation>& annotations) {
  const std::size_t n = mesh.vertices.size();
  std::vector<std::pair<double, Annotation>> loops;
  for (std::size_t source = 0; source < n; ++source) {
    std::vector<double> dist(n, INFINITY);
    std::vector<int> parentEdge(n, -1);
    std::vector<Annotation> pathClass(n, Annotation(annotations.front().size(), 0));
    std::vector<bool> done(n, false);
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    dist[source] = 0;
    queue.push({0, int(source)});
    while (!queue.empty()) {
      const int u = queue.top().second;
      queue.pop();
      if (done[std::size_t(u)]) continue;
      done[std::size_t(u)] = true;
      if (parentEdge[std::size_t(u)] >= 0) {
        const MeshEdge& e = mesh.edges[std::size_t(parentEdge[std::size_t(u)])];
        pathClass[std::size_t(u)] =
            Xor(pathClass[std::size_t(e.v0 == u ? e.v1 : e.v0)], annotations[std::size_t(parentEdge[std::size_t(u)])]);
      }
      for (int e : mesh.vertices[std::size_t(u)].adjEdges) {
        const int w = mesh.edges[std::size_t(e)].v0 == u ? mesh.edges[std::size_t(e)].v1 : mesh.edges[std::size_t(e)].v0;
        const double d = dist[std::size_t(u)] + EdgeLength(mesh, e);
        if (d < dist[std::size_t(w)]) {
          dist[std::size_t(w)] = d;
          parentEdge[std::size_t(w)] = e;
          queue.push({d, w});
        }
      }
    }
    for (std::size_t k = 0; k < mesh.edges.size(); ++k) {
      const int a = mesh.edges[k].v0, b = mesh.edges[k].v1;
      if (parentEdge[std::size_t(a)] == int(k) || parentEdge[std::size_t(b)] == int(k)) continue;
      loops.push_back({dist[std::size_t(a)] + dist[std::size_t(b)] + EdgeLength(mesh, int(k)),
                       Xor(Xor(pathClass[std::size_t(a)], pathClass[std::size_t(b)]), annotations[k])});
    }
  }
  std::sort(loops.begin(), loops.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  return loops;
}

/// Total length of the greedy shortest basis of the subspace the classes span.
double ReferenceTotal(const std::vector<std::pair<double, Annotation>>& sortedLoops,
                      const std::vector<Annotation>& group) {
  const std::size_t dimension = testing::Rank(group);
  std::vector<Annotation> chosen;
  double total = 0;
  for (const auto& [length, c] : sortedLoops) {
    if (chosen.size() == dimension) break;
    std::vector<Annotation> withGroup = group;
    withGroup.push_back(c);
    if (testing::Rank(withGroup) > dimension) continue;
    chosen.push_back(c);
    if (testing::Rank(chosen) < chosen.size()) {
      chosen.pop_back();
      continue;
    }
    total += length;
  }
  return total;
}

/// Vertex walks round the grid tube of nu x nv vertices whose ids start at
/// `first`: ring j = 0 along the tube, ring i = 0 around it.
std::vector<int> AlongWalk(int nu, int nv, int first = 0) {
  std::vector<int> walk;
  for (int i = 0; i < nu; ++i) walk.push_back(first + nv * i);
  return walk;
}
std::vector<int> AroundWalk(int nv, int first = 0) {
  std::vector<int> walk;
  for (int j = 0; j < nv; ++j) walk.push_back(first + j);
  return walk;
}

struct TubeCase {
  const char* name;
  std::string off;
  std::vector<std::vector<int>> handles, tunnels;  ///< vertex walks
};
void PrintTo(const TubeCase& c, std::ostream* os) { *os << c.name; }

class Tightening : public ::testing::TestWithParam<TubeCase> {};

// Starting from rings of the grid, each group reaches the reference total,
// as single cycles of the same subspace, never longer than it started.
TEST_P(Tightening, ReachesTheShortestBasisOfEachSubspace) {
  const TubeCase& c = GetParam();
  testing::MeshData data;
  testing::ReadOffText(c.off, data);
  const Surface& mesh = data.mesh;
  const auto loops = [&mesh](const std::vector<std::vector<int>>& walks) {
    std::vector<EdgeLoop> result;
    for (const std::vector<int>& walk : walks) {
      const EdgePath edges = testing::ClosedWalkEdges(mesh, walk);
      result.emplace_back(edges.begin(), edges.end());
    }
    return result;
  };
  const std::vector<EdgeLoop> handles = loops(c.handles), tunnels = loops(c.tunnels);

  const TightLoops tight = TightenLoops(mesh, {}, kScale, handles, tunnels);

  const std::vector<Annotation> annotations = ComputeAnnotation(mesh);
  const auto reference = AllTreeLoops(mesh, annotations);
  for (const auto& [before, after] : {std::pair{&handles, &tight.handles}, std::pair{&tunnels, &tight.tunnels}}) {
    std::vector<Annotation> wanted, got;
    for (const EdgeLoop& loop : *before) wanted.push_back(testing::LoopClass(loop, annotations));
    for (const EdgeLoop& loop : *after) {
      EXPECT_EQ(testing::CycleProblem(loop, mesh), "");
      got.push_back(testing::LoopClass(loop, annotations));
    }
    EXPECT_TRUE(testing::SameSpan(wanted, got));
    const double total = TotalLength(mesh, *after);
    EXPECT_LE(total, TotalLength(mesh, *before) + 1e-9);
    EXPECT_NEAR(total, ReferenceTotal(reference, wanted), 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tubes, Tightening,
    ::testing::Values(TubeCase{"trefoil", testing::TrefoilTubeOff(60, 8), {AlongWalk(60, 8)}, {AroundWalk(8)}},
                      TubeCase{"torus", testing::TorusOff(40, 16, 1.0, 0.6), {AlongWalk(40, 16)}, {AroundWalk(16)}},
                      // The shortest loop around the tube lies halfway round
                      // from the one given, far beyond any search from it.
                      TubeCase{"pinched_torus", testing::TorusOff(40, 16, 2.0, 0.5, 0.3), {AlongWalk(40, 16)},
                               {AroundWalk(16)}},
                      // Each group spans one torus's classes: no loop of one
                      // group crosses a loop of the other.
                      TubeCase{"two_tori",
                               testing::SideBySideOff({testing::TorusOff(24, 10, 1.0, 0.3, 0.3),
                                                       testing::TorusOff(20, 12, 1.0, 0.5)}),
                               {AlongWalk(24, 10), AroundWalk(10)},
                               {AlongWalk(20, 12, 240), AroundWalk(12, 240)}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace loomik
