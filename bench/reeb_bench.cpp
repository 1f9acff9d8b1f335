// Streaming Reeb graph construction on generated closed meshes of about 100k
// and 1M triangles: a torus (genus 1) and a plate with three holes (genus 3),
// and, for comparison, the construction that keeps every vertex a node on the
// way (100k only: it grows much faster than linearly). Reading the mesh and
// computing the heights are left out of the timing.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "mesh/HeightDirection.h"
#include "reeb/ReebGraph.h"
#include "reeb/ReebGraphBuilder.h"
#include "support/GenusSurface.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

/// A mesh read once per process, with its heights along a generic direction.
struct Input {
  testing::MeshData data;
  std::vector<double> heights;
};

const Input& LoadInput(const std::string& name, const std::string& offText) {
  static std::map<std::string, std::unique_ptr<Input>> cache;
  std::unique_ptr<Input>& input = cache[name];
  if (!input) {
    input = std::make_unique<Input>();
    testing::ReadOffFile(bench::MeshFile(name, offText), input->data);
    Vector3 d(0.3178, 0.5862, 0.7451);
    Unitize(d);
    input->heights = VertexHeights(input->data.mesh, d);
  }
  return *input;
}

void RunConstruction(benchmark::State& state, const Input& input) {
  std::size_t arcs = 0;
  for (auto _ : state) {
    const ReebGraph graph = BuildReebGraph(input.data.mesh, input.heights, Vector3(), NullConsole());
    arcs = graph.arcs.size();
    benchmark::DoNotOptimize(graph.arcs.data());
  }
  state.counters["triangles"] = double(input.data.mesh.triangles.size());
  state.counters["arcs"] = double(arcs);
}

void BM_ReebGraphTorus(benchmark::State& state) {
  const int nu = int(state.range(0)), nv = int(state.range(1));
  const std::string name = "torus-" + std::to_string(nu) + "x" + std::to_string(nv);
  RunConstruction(state, LoadInput(name, testing::TorusOff(nu, nv)));
}
BENCHMARK(BM_ReebGraphTorus)->Args({250, 200})->Args({1000, 500})->Unit(benchmark::kMillisecond);

void BM_ReebGraphGenus3Plate(benchmark::State& state) {
  const int cells = int(state.range(0));
  const std::string name = "plate-genus3-" + std::to_string(cells);
  RunConstruction(state, LoadInput(name, testing::GenusPlateOff(3, cells)));
}
BENCHMARK(BM_ReebGraphGenus3Plate)->Arg(31)->Arg(98)->Unit(benchmark::kMillisecond);

void BM_ReebGraphTorusKeepingAllNodes(benchmark::State& state) {
  const int nu = int(state.range(0)), nv = int(state.range(1));
  const std::string name = "torus-" + std::to_string(nu) + "x" + std::to_string(nv);
  const Input& input = LoadInput(name, testing::TorusOff(nu, nv));
  const int triangles = int(input.data.mesh.triangles.size());
  for (auto _ : state) {
    ReebGraph graph;
    graph.surface = &input.data.mesh;
    graph.edgeCount = int(input.data.mesh.edges.size());
    graph.vertexHeights = input.heights;
    ReebGraphBuilder builder(graph, ReebGraphBuilder::Mode::kKeepAllNodes);
    for (int t = 0; t < triangles; ++t) builder.AddTriangle(t);
    builder.Finish();
    benchmark::DoNotOptimize(graph.arcs.data());
  }
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_ReebGraphTorusKeepingAllNodes)->Args({250, 200})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomik
