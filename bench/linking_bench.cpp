// The linking stage on generated plates with eight holes (genus 8) of about
// 200k triangles and with 100 holes of about 100k triangles: the polygons of every loop pair, their linking numbers and
// the integer inverse. Reading the mesh, the Reeb graph and the loops on the
// mesh are built once, outside the timing.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "BenchSupport.h"
#include "linking/LinkNumberMatrix.h"
#include "loops/PathsOnMesh.h"
#include "mesh/HeightDirection.h"
#include "support/GenusSurface.h"
#include "support/MeshFixtures.h"

namespace loomik {
namespace {

/// The mesh taken through the loops on the mesh, once per process.
struct Input {
  testing::MeshData data;
  std::vector<double> heights;
  ReebGraph graph;
  LoopBasis basis;
  ArcPathsOnMesh paths;
};

/// The plate of the given genus on a grid of `cells` cells per hole.
const Input& LoadPlate(int genus, int cells) {
  static std::map<std::pair<int, int>, std::unique_ptr<Input>> inputs;
  std::unique_ptr<Input>& input = inputs[{genus, cells}];
  if (!input) {
    input = std::make_unique<Input>();
    const std::string name = "plate-genus" + std::to_string(genus) + "-" + std::to_string(cells);
    testing::ReadOffFile(bench::MeshFile(name, testing::GenusPlateOff(genus, cells)), input->data);
    Vector3 d;
    RandomUniqueDirection(input->data.mesh, d, 1);
    input->heights = VertexHeights(input->data.mesh, d);
    ReebGraph& graph = input->graph;
    graph = BuildReebGraph(input->data.mesh, input->heights, d, NullConsole());
    input->basis = ComputeLoopBasis(graph, NullConsole());
    input->paths = TraceArcPaths(graph, input->basis, NullConsole());
  }
  return *input;
}

void BM_LinkingMatrix(benchmark::State& state) {
  const Input& input = LoadPlate(int(state.range(0)), int(state.range(1)));
  std::size_t entries = 0;
  for (auto _ : state) {
    const LinkingMatrices matrices = LinkNumberMatrixComputing(input.graph, input.basis, input.paths, NullConsole());
    entries = 0;
    for (const SparseRow& row : matrices.linkNumbersMatrix) entries += row.size();
    benchmark::DoNotOptimize(matrices.invLinkNumbersMatrix.data());
  }
  state.counters["triangles"] = double(input.data.mesh.triangles.size());
  state.counters["genus"] = double(input.basis.verticalLoops.size());
  state.counters["entries"] = double(entries);
}
BENCHMARK(BM_LinkingMatrix)->ArgNames({"genus", "cells"})->Args({8, 29})->Args({100, 7})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomik
