// The shortening stage alone on generated tori of 100k and 1M triangles,
// from a meridian and the outer equator as initial loops: the edge
// annotations, one pass of searches from the two first base vertices, and
// the whole shortening.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sstream>

#include "BenchSupport.h"
#include "shortening/AnnotationComputation.h"
#include "shortening/CanonicalLoops.h"
#include "shortening/EdgeWeights.h"
#include "shortening/ShortCycles.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

constexpr float kScale = 1.0f / 10000.0f;

/// A torus of nu x nv vertices (2 nu nv triangles) as a run reads it, with
/// the input of the shortening: meridian i = 0 as the handle walk, the outer
/// equator as the tunnel walk, and base vertices on both.
struct TorusCase {
  TorusCase(int nu, int nv) {
    testing::ReadOffFile(
        bench::MeshFile("torus-" + std::to_string(nu) + "x" + std::to_string(nv), testing::TorusOff(nu, nv)), data);
    auto walk = [&](int count, auto vertex) {
      EdgePath edges;
      for (int k = 0; k < count; ++k) edges.push_back(data.mesh.EdgeIndex(vertex(k), vertex((k + 1) % count)).first);
      return edges;
    };
    input.pathType = {0};
    input.criticalPairing = {{0, nv * (nu / 2) + nv / 2}};
    input.invLinkNumbersMatrix = {{{0, 1}}, {{1, 1}}};
    input.verticalLoopEdges = {walk(nv, [](int j) { return j; })};
    input.horizontalLoopEdges = {walk(nu, [nv](int i) { return nv * i; })};
  }
  testing::MeshData data;
  ShorteningInput input;
};

/// Sizes by number of triangles: 100k and 1M.
TorusCase& Torus(int triangles) {
  static std::map<int, std::unique_ptr<TorusCase>> cases;
  auto& c = cases[triangles];
  if (!c) c = triangles >= 1000000 ? std::make_unique<TorusCase>(1000, 500) : std::make_unique<TorusCase>(250, 200);
  return *c;
}

void ReportSize(benchmark::State& state, const TorusCase& c) {
  state.counters["vertices"] = double(c.data.mesh.vertices.size());
  state.counters["triangles"] = double(c.data.mesh.triangles.size());
}

void BM_Annotation(benchmark::State& state) {
  const TorusCase& c = Torus(int(state.range(0)));
  for (auto _ : state) {
    const std::vector<Annotation> annotations = ComputeAnnotation(c.data.mesh);
    benchmark::DoNotOptimize(annotations.data());
  }
  ReportSize(state, c);
}
BENCHMARK(BM_Annotation)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

/// The searches of a first pass: one shortest-path tree per base vertex and
/// the loops it closes (building the search graph included).
void BM_OnePass(benchmark::State& state) {
  const TorusCase& c = Torus(int(state.range(0)));
  EdgeAnnotations annotations;
  annotations.perEdge = ComputeAnnotation(c.data.mesh);
  annotations.bitCount = 2;
  const std::vector<float> weights = MeshEdgeWeights(c.data.mesh, kScale);
  CandidateLoopSearch loops(c.data.mesh, weights, 1);
  const std::vector<int> base = {c.input.criticalPairing[0].first, c.input.criticalPairing[0].second};
  for (auto _ : state) {
    CandidatePool pool;
    loops.SetBaseVertices(base);
    loops.AddCandidateLoops(pool, annotations);
    benchmark::DoNotOptimize(pool.edges.data());
  }
  state.counters["base_vertices"] = double(base.size());
  ReportSize(state, c);
}
BENCHMARK(BM_OnePass)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ShortenHandleAndTunnelLoops(benchmark::State& state) {
  const TorusCase& c = Torus(int(state.range(0)));
  std::size_t passes = 0;
  for (auto _ : state) {
    std::stringstream console;
    ShorteningOptions options;
    options.scaleRatio = kScale;
    const ShortenedLoops shortened = ShortenHandleAndTunnelLoops(c.data.mesh, c.input, options, console);
    // The line after the header holds one mark per group and pass.
    std::string line;
    while (std::getline(console, line) && line.rfind("Time for shortening", 0) != 0) {
    }
    std::getline(console, line);
    passes = line.size() / 2;
    benchmark::DoNotOptimize(shortened.handleLoops.data());
  }
  state.counters["passes"] = double(passes);
  ReportSize(state, c);
}
BENCHMARK(BM_ShortenHandleAndTunnelLoops)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace loomik
