#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <queue>
#include <sstream>

#include "common/FatalError.h"
#include "shortening/AnnotationComputation.h"
#include "shortening/ShortCycles.h"
#include "support/ExpectFatal.h"
#include "support/GenusSurface.h"
#include "support/LoopChecks.h"
#include "support/LoopFiles.h"
#include "support/MeshGenerators.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

using testing::ClosedMesh;
using testing::ClosedWalkEdges;

constexpr float kScale = 1.0f / 10000.0f;
constexpr double kPi = 3.14159265358979323846;

/// Length of a loop in the units of the input file.
double Length(const Surface& mesh, const EdgeLoop& loop) {
  double total = 0;
  for (int e : loop) total += Norm(mesh.Difference(mesh.edges[std::size_t(e)].v0, mesh.edges[std::size_t(e)].v1));
  return total * kScale;
}

/// One initial loop per group: vertical walk 0 becomes the handle loop and
/// horizontal walk 0 the tunnel loop (identity inverse, type 0).
ShorteningInput TorusInput(EdgePath handleWalk, EdgePath tunnelWalk, std::vector<std::pair<int, int>> pairs) {
  ShorteningInput input;
  input.pathType = {0};
  input.criticalPairing = std::move(pairs);
  input.invLinkNumbersMatrix = {{{0, 1}}, {{1, 1}}};
  input.verticalLoopEdges = {std::move(handleWalk)};
  input.horizontalLoopEdges = {std::move(tunnelWalk)};
  return input;
}

/// Meridian i = 0 as the handle walk and the outer equator (j = 0) as the
/// tunnel walk of a grid torus whose vertex (i, j) has id `id(i, j)`.
ShorteningInput GridTorusInput(const Surface& mesh, int nu, int nv, const std::function<int(int, int)>& id) {
  std::vector<int> meridian, equator;
  for (int j = 0; j < nv; ++j) meridian.push_back(id(0, j));
  for (int i = 0; i < nu; ++i) equator.push_back(id(i, 0));
  return TorusInput(ClosedWalkEdges(mesh, meridian), ClosedWalkEdges(mesh, equator), {{id(0, 0), id(nu / 2, nv / 2)}});
}

/// A homology basis of fundamental cycles of a breadth-first tree from
/// vertex 0, shortest walks first; walks keep the stem they share with the
/// root, passing it twice. The first g become vertical walks, the rest
/// horizontal ones, combined by the identity.
ShorteningInput FundamentalCycleInput(const testing::MeshData& data) {
  const Surface& mesh = data.mesh;
  const std::vector<Annotation> annotations = ComputeAnnotation(mesh);
  const std::size_t nv = mesh.vertices.size();
  std::vector<int> parentEdge(nv, -2);
  parentEdge[0] = -1;
  std::queue<int> queue;
  queue.push(0);
  while (!queue.empty()) {
    const int u = queue.front();
    queue.pop();
    for (int e : mesh.vertices[std::size_t(u)].adjEdges) {
      const int w =
          mesh.edges[std::size_t(e)].v0 == u ? mesh.edges[std::size_t(e)].v1 : mesh.edges[std::size_t(e)].v0;
      if (parentEdge[std::size_t(w)] != -2) continue;
      parentEdge[std::size_t(w)] = e;
      queue.push(w);
    }
  }
  std::vector<EdgePath> walks;
  for (std::size_t k = 0; k < mesh.edges.size(); ++k) {
    if (parentEdge[std::size_t(mesh.edges[k].v0)] == int(k) || parentEdge[std::size_t(mesh.edges[k].v1)] == int(k))
      continue;
    EdgePath walk{int(k)};
    for (int end : {mesh.edges[k].v0, mesh.edges[k].v1})
      for (int v = end; parentEdge[std::size_t(v)] >= 0;) {
        const int e = parentEdge[std::size_t(v)];
        walk.push_back(e);
        v = mesh.edges[std::size_t(e)].v0 == v ? mesh.edges[std::size_t(e)].v1 : mesh.edges[std::size_t(e)].v0;
      }
    walks.push_back(std::move(walk));
  }
  std::stable_sort(walks.begin(), walks.end(),
                   [](const EdgePath& a, const EdgePath& b) { return a.size() < b.size(); });
  const std::size_t r = annotations.front().size();
  std::vector<EdgePath> basis;
  std::vector<Annotation> classes;
  for (const EdgePath& walk : walks) {
    Annotation c(r, 0);
    for (int e : walk)
      for (std::size_t i = 0; i < r; ++i) c[i] ^= annotations[std::size_t(e)][i];
    classes.push_back(c);
    if (testing::Rank(classes) < classes.size()) {
      classes.pop_back();
      continue;
    }
    basis.push_back(walk);
    if (basis.size() == r) break;
  }
  const std::size_t g = r / 2;
  ShorteningInput input;
  input.pathType.assign(g, 0);
  input.criticalPairing = {{0, int(nv / 2)}};
  for (std::size_t k = 0; k < 2 * g; ++k) input.invLinkNumbersMatrix.push_back({{int(k), 1}});
  input.verticalLoopEdges.assign(basis.begin(), basis.begin() + std::ptrdiff_t(g));
  input.horizontalLoopEdges.assign(basis.begin() + std::ptrdiff_t(g), basis.end());
  return input;
}

/// OFF text of several meshes side by side, vertex ids shifted.
std::string SideBySide(const std::vector<std::string>& offs) {
  std::string points, faces;
  int nv = 0, nf = 0;
  for (const std::string& off : offs) {
    std::istringstream in(off);
    std::string header;
    int v = 0, f = 0, zero = 0;
    in >> header >> v >> f >> zero;
    for (int i = 0; i < v; ++i) {
      double x, y, z;
      in >> x >> y >> z;
      std::ostringstream line;
      line.precision(9);
      line << x << ' ' << y << ' ' << z << '\n';
      points += line.str();
    }
    for (int i = 0; i < f; ++i) {
      int three, a, b, c;
      in >> three >> a >> b >> c;
      faces += "3 " + std::to_string(a + nv) + ' ' + std::to_string(b + nv) + ' ' + std::to_string(c + nv) + '\n';
    }
    nv += v;
    nf += f;
  }
  return "OFF\n" + std::to_string(nv) + ' ' + std::to_string(nf) + " 0\n" + points + faces;
}

struct ShorteningCase {
  const char* name;
  /// Loads the closed mesh and makes the input of the shortening.
  std::function<ShorteningInput(ClosedMesh&)> make;
  double handleLength;  ///< the shortest handle loop, 0 when not known
  double tunnelLength;  ///< the shortest tunnel loop, 0 when not known
  bool fromPool = true;  ///< the candidate pool fills both groups in every pass
};
void PrintTo(const ShorteningCase& c, std::ostream* os) { *os << c.name; }

/// The fundamental cycles of the genus-2 plate, combined so that each
/// handle-side walk goes round two different handles (w0 + w2, w1 + w3) and
/// the tunnel-side walks are w0 and w1; without critical pairs the pool is
/// empty in the first pass, and the candidates of each group's own subspace
/// must fill both groups. A walk of two cycles is no loop.
ShorteningInput MixedGroupsWithoutBaseVertices(ClosedMesh& m) {
  testing::ReadOffText(testing::GenusPlateOff(2, 3), m);
  ShorteningInput input = FundamentalCycleInput(m);
  input.invLinkNumbersMatrix = {{{0, 1}, {2, 1}}, {{1, 1}, {3, 1}}, {{0, 1}}, {{1, 1}}};
  input.criticalPairing.clear();
  return input;
}

ShorteningInput Torus2k(ClosedMesh& m) {
  testing::ReadOffFile(testing::ExampleMesh("torus_2k.off"), m);
  return GridTorusInput(m.mesh, 64, 16, [](int i, int j) { return 16 * i + j; });
}

// A 24 x 8 grid torus after an unused vertex and a tetrahedron.
constexpr int kNu = 24, kNv = 8, kOffset = 5;
ShorteningInput Components(ClosedMesh& m) {
  testing::ReadOffText(SideBySide({"OFF\n1 0 0\n5 5 5\n", testing::TetrahedronOff(), testing::TorusOff(kNu, kNv)}), m);
  ShorteningInput input = GridTorusInput(m.mesh, kNu, kNv, [](int i, int j) { return kOffset + kNv * i + j; });
  // Searches from the genus-0 part and the unused vertex, after the torus.
  input.criticalPairing.push_back({1, 0});
  return input;
}

const ShorteningCase kCases[] = {
    {"torus_2k", Torus2k, 2.49716, 3.76840},
    {"torus_2holes",
     [](ClosedMesh& m) {
       testing::LoadClosedMesh(testing::ExampleMesh("torus_2holes.off"), m);
       // Vertex 517 was cut out; the later ids moved down by one.
       return GridTorusInput(m.mesh, 64, 16, [](int i, int j) { return 16 * i + j - (16 * i + j > 517 ? 1 : 0); });
     },
     2.49716, 3.76840},
    {"genus2_plate",
     [](ClosedMesh& m) {
       testing::ReadOffText(testing::GenusPlateOff(2, 3), m);
       return FundamentalCycleInput(m);
     },
     0, 0},
    {"mixed_groups_without_base_vertices", MixedGroupsWithoutBaseVertices, 0, 0, false},
    {"components", Components, kNv * 0.8 * std::sin(kPi / kNv), kNu * 1.2 * std::sin(kPi / kNu)},
};

class Shortening : public ::testing::TestWithParam<ShorteningCase> {};

// The loops come out as g closed simple cycles per group, spanning the
// homology subspaces of the initial groups, as short as the known loops.
TEST_P(Shortening, ShortCyclesSpanTheInitialGroups) {
  const ShorteningCase& c = GetParam();
  ClosedMesh m;
  const ShorteningInput input = c.make(m);
  ShorteningOptions options;
  options.scaleRatio = kScale;
  options.extraVertices = m.extraVertices;
  const ShortenedLoops shortened = ShortenHandleAndTunnelLoops(m.mesh, input, options);
  EXPECT_EQ(shortened.allFromPool, c.fromPool);
  const std::vector<EdgeLoop>& tunnels = shortened.tunnelLoops;
  const std::vector<EdgeLoop>& handles = shortened.handleLoops;

  const std::size_t g = input.pathType.size();
  ASSERT_EQ(handles.size(), g);
  ASSERT_EQ(tunnels.size(), g);
  for (const auto* group : {&handles, &tunnels})
    for (const EdgeLoop& loop : *group) EXPECT_EQ(testing::CycleProblem(loop, m.mesh), "");

  const std::vector<Annotation> annotations = ComputeAnnotation(m.mesh);
  auto classes = [&](const auto& loops) {
    std::vector<Annotation> result;
    for (const auto& loop : loops)
      result.push_back(testing::LoopClass(EdgeLoop(loop.begin(), loop.end()), annotations));
    return result;
  };
  // Each initial walk passes its stem twice; its class is that of its odd edges.
  auto walkClasses = [&](const std::vector<EdgePath>& walks) {
    std::vector<Annotation> result;
    for (const EdgePath& walk : walks) {
      EdgeLoop odd;
      for (int e : walk)
        if (!odd.insert(e).second) odd.erase(e);
      result.push_back(testing::LoopClass(odd, annotations));
    }
    return result;
  };
  const CycleData initial = LoadCycleData(input, m.mesh);
  EXPECT_TRUE(testing::SameSpan(classes(handles), walkClasses(initial.handleWalks)));
  EXPECT_TRUE(testing::SameSpan(classes(tunnels), walkClasses(initial.tunnelWalks)));

  if (c.handleLength > 0) {
    EXPECT_NEAR(Length(m.mesh, handles[0]), c.handleLength, 1e-3);
    EXPECT_NEAR(Length(m.mesh, tunnels[0]), c.tunnelLength, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Shortening, Shortening, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ShorteningCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Shortening, ConsoleShowsOneMarkPerGroupAndPass) {
  testing::MeshData data;
  testing::ReadOffText(testing::TorusOff(16, 6), data);
  auto run = [&](std::vector<std::pair<int, int>> pairs) {
    std::vector<int> meridian, equator;
    for (int j = 0; j < 6; ++j) meridian.push_back(j);
    for (int i = 0; i < 16; ++i) equator.push_back(6 * i);
    std::ostringstream console;
    ShorteningOptions options;
    options.scaleRatio = kScale;
    ShortenHandleAndTunnelLoops(
        data.mesh, TorusInput(ClosedWalkEdges(data.mesh, meridian), ClosedWalkEdges(data.mesh, equator), pairs),
        options, console);
    const std::string out = console.str();
    const std::string header = "Time for shortening handle and tunnel loops : \n";
    const std::size_t at = out.find(header);
    EXPECT_NE(out.rfind("Time for computing edge annotation : \n", 0), std::string::npos) << out;
    EXPECT_NE(at, std::string::npos) << out;
    return out.substr(at == std::string::npos ? 0 : at + header.size());
  };
  // "<seconds>.<2 digits> s", a line end and an empty line.
  auto isTiming = [](const std::string& text) {
    const std::size_t dot = text.find('.');
    auto digits = [&](std::size_t from, std::size_t to) {
      return from < to && text.find_first_not_of("0123456789", from) >= to;
    };
    return dot != std::string::npos && digits(0, dot) && digits(dot + 1, dot + 3) && text.substr(dot + 3) == " s\n\n";
  };
  const std::string searched = run({{0, 27}});
  const std::size_t lineEnd = searched.find('\n');
  const std::string marks = searched.substr(0, lineEnd);
  EXPECT_TRUE(!marks.empty() && marks.size() % 2 == 0 && marks.find_first_not_of('.') == std::string::npos) << marks;
  EXPECT_TRUE(isTiming(searched.substr(lineEnd + 1))) << searched;

  // No base vertex: the pool stays empty in the first pass, so both groups
  // take loops of their own subspaces, searched from the vertices of their
  // initial loops; those loops give the next pass its base vertices.
  const std::string none = run({});
  const std::string noneMarks = none.substr(0, none.find('\n'));
  EXPECT_TRUE(noneMarks.size() > 2 && noneMarks.size() % 2 == 0 &&
              noneMarks.find_first_not_of('.') == std::string::npos)
      << none;
}

TEST(Shortening, SurfaceWithoutHandleHasTrivialLoops) {
  testing::MeshData data;
  testing::ReadOffText(testing::TetrahedronOff(), data);
  std::ostringstream console;
  ShorteningOptions options;
  options.scaleRatio = kScale;
  testing::ExpectFatal([&] { ShortenHandleAndTunnelLoops(data.mesh, ShorteningInput{}, options, console); },
                       {"TRIVIAL LOOPS"}, kExitInternal);
  EXPECT_NE(console.str().find("Time for computing edge annotation : "), std::string::npos);
}

TEST(Shortening, LoadCycleDataSplitsTheRowsByLoopType) {
  testing::MeshData data;
  testing::ReadOffText(testing::TorusOff(4, 3), data);
  ShorteningInput input;
  input.pathType = {1, 0};
  input.criticalPairing = {{5, 2}, {2, 7}};
  input.invLinkNumbersMatrix = {{{0, 1}, {2, -2}}, {{1, 1}}, {{2, 1}}, {{3, 3}}};
  input.verticalLoopEdges = {{1}, {2}};
  input.horizontalLoopEdges = {{3, 4}, {5}};
  const CycleData cycles = LoadCycleData(input, data.mesh);
  // Loop 0 has type 1: row 0 makes the tunnel side, row 2 the handle side;
  // loop 1 the other way round. A value of -2 appends the walk twice.
  EXPECT_EQ(cycles.tunnelWalks, (std::vector<EdgePath>{{1, 3, 4, 3, 4}, {5, 5, 5}}));
  EXPECT_EQ(cycles.handleWalks, (std::vector<EdgePath>{{3, 4}, {2}}));
  EXPECT_EQ(cycles.baseVertices, (std::vector<int>{5, 2, 2, 7}));
  EXPECT_EQ(BasisWeight({1, 2, 4, 8, 16, 32}, cycles.tunnelWalks), 2 + 8 + 16 + 8 + 16 + 3 * 32);
  EXPECT_EQ(BasisWeight({1, 2, 4, 8, 16, 32}, std::vector<EdgeLoop>{{3, 4}, {3, 5}}), 8 + 16 + 8 + 32);

  ShorteningInput badColumn = input;
  badColumn.invLinkNumbersMatrix[3] = {{4, 1}};
  testing::ExpectFatal(
      [&] { LoadCycleData(badColumn, data.mesh); },
      {"ERROR: inconsistent loops for shortening: a column of the inverse linking matrix is out of range"},
      kExitInternal);
}

/// Edges given by their ends, for the stem cases.
struct StemCase {
  const char* name;
  std::vector<std::pair<int, int>> loop;
  std::vector<std::pair<int, int>> kept;
};
void PrintTo(const StemCase& c, std::ostream* os) { *os << c.name; }

class LoopStem : public ::testing::TestWithParam<StemCase> {};

TEST_P(LoopStem, DanglingEdgesGo) {
  Surface mesh;
  mesh.vertices.resize(9);
  // The edges of the mesh are made as the cases name them.
  auto ids = [&](const std::vector<std::pair<int, int>>& ends) {
    EdgeLoop loop;
    for (const auto& [a, b] : ends) {
      std::size_t e = 0;
      while (e < mesh.edges.size() && (mesh.edges[e].v0 != a || mesh.edges[e].v1 != b)) ++e;
      if (e == mesh.edges.size()) {
        mesh.edges.emplace_back();
        mesh.edges.back().v0 = a;
        mesh.edges.back().v1 = b;
      }
      loop.insert(int(e));
    }
    return loop;
  };
  const EdgeLoop loop = ids(GetParam().loop);
  EXPECT_EQ(RemoveLoopStem(loop, mesh), ids(GetParam().kept));
}

INSTANTIATE_TEST_SUITE_P(
    Shortening, LoopStem,
    ::testing::Values(StemCase{"cycle_with_a_stem", {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {3, 4}}, {{0, 1}, {1, 2}, {0, 2}}},
                      StemCase{"cycle_with_a_branching_stem",
                               {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {3, 4}, {3, 5}},
                               {{0, 1}, {1, 2}, {0, 2}}},
                      StemCase{"cycle_alone", {{0, 1}, {1, 2}, {0, 2}}, {{0, 1}, {1, 2}, {0, 2}}},
                      StemCase{"path_alone", {{0, 1}, {1, 2}, {2, 3}}, {}},
                      StemCase{"two_cycles_joined_by_a_path",
                               {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {4, 6}},
                               {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {4, 6}}}),
    [](const ::testing::TestParamInfo<StemCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace loomik
