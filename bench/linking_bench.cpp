// The linking stage on generated plates with eight holes (genus 8) of about
// 200k triangles and with 100 holes of about 100k triangles, and on Menger
// sponges of level 2 and 3 (genus 81 and 1409): the polygons of every loop
// pair, their linking numbers and the integer inverse. Reading the mesh, the
// Reeb graph and the loops on the mesh are built once, outside the timing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "BenchSupport.h"
#include "MengerSponge.h"
#include "common/FatalError.h"
#include "common/SeededRandom.h"
#include "linking/LinkNumberMatrix.h"
#include "loops/PathsOnMesh.h"
#include "mesh/HeightDirection.h"
#include "reeb/DegenerateSaddles.h"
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

/// A sponge taken through the loops on the mesh along the first direction
/// of seed 1 (drawn as a run draws them, degenerate saddles split) whose
/// linking stage gets through, once per process; with the directions tried
/// and the seconds the loop basis and the loops on the mesh took.
struct SpongeInput {
  testing::MeshData data;
  std::unique_ptr<SplitSurface> split;
  ReebGraph graph;
  LoopBasis basis;
  ArcPathsOnMesh paths;
  int directions = 0;
  double mappingSeconds = 0;
};

const SpongeInput& LoadSponge(int level) {
  static std::map<int, std::unique_ptr<SpongeInput>> inputs;
  std::unique_ptr<SpongeInput>& input = inputs[level];
  if (input) return *input;
  input = std::make_unique<SpongeInput>();
  testing::ReadOffFile(bench::MeshFile("sponge-" + std::to_string(level), bench::MengerSpongeOff(level)),
                       input->data);
  SeededRandom random(1);
  for (input->directions = 1; input->directions <= 10; ++input->directions) {
    const Vector3 d = NextUniqueDirection(input->data.mesh, random);
    std::vector<double> heights = VertexHeights(input->data.mesh, d);
    try {
      const SaddleSplit split = SplitDegenerateSaddles(input->data.mesh, d, heights);
      input->split.reset();
      const Surface* surface = &input->data.mesh;
      if (!split.addedVertices.empty()) {
        input->split = std::make_unique<SplitSurface>(input->data.mesh, split);
        surface = &input->split->mesh;
        heights = VertexHeights(*surface, d);
      }
      const auto start = std::chrono::steady_clock::now();
      input->graph = BuildReebGraph(*surface, heights, d, NullConsole());
      input->basis = ComputeLoopBasis(input->graph, NullConsole());
      input->paths = TraceArcPaths(input->graph, input->basis, NullConsole());
      input->mappingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      LinkNumberMatrixComputing(input->graph, input->basis, input->paths, NullConsole());
      return *input;
    } catch (const FatalError&) {
    }
  }
  throw std::runtime_error("no direction of seed 1 gets through the linking stage");
}

void BM_SpongeLinking(benchmark::State& state) {
  const SpongeInput& input = LoadSponge(int(state.range(0)));
  for (auto _ : state) {
    const LinkingMatrices matrices = LinkNumberMatrixComputing(input.graph, input.basis, input.paths, NullConsole());
    benchmark::DoNotOptimize(matrices.invLinkNumbersMatrix.data());
  }
  state.counters["genus"] = double(input.basis.verticalLoops.size());
  state.counters["direction"] = double(input.directions);
  state.counters["mapping_s"] = input.mappingSeconds;
}
BENCHMARK(BM_SpongeLinking)->ArgName("level")->Arg(2)->Arg(3)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace loomik
