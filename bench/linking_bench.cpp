// The linking stage on a generated plate with eight holes (genus 8) of about
// 200k triangles: the polygons of every loop pair, their linking numbers and
// the integer inverse. Reading the mesh, the Reeb graph and the loops on the
// mesh are built once, outside the timing.

#include <benchmark/benchmark.h>

#include <memory>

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
  trovReebGraph graph;
  ArcPathsOnMesh paths;
};

const Input& LoadGenus8Plate() {
  static std::unique_ptr<Input> input;
  if (!input) {
    input = std::make_unique<Input>();
    testing::ReadOffFile(bench::MeshFile("plate-genus8-29", testing::GenusPlateOff(8, 29)), input->data);
    Vector3 d;
    RandomUniqueDirection(input->data.mesh, d, 1);
    input->heights = VertexHeights(input->data.mesh, d);
    trovReebGraph& graph = input->graph;
    graph.ReserveSpaceForEdges(int(input->data.mesh.vecEdge.size()));
    graph.SetHeightDirection(d);
    graph.AssignData(&input->data.mesh, &input->heights);
    graph.ComputeReebGraph();
    graph.ComputingCycle_max_tree();
    input->paths = compute_path_on_mesh_for_each_simplified_arc(graph);
  }
  return *input;
}

void BM_LinkingMatrixGenus8(benchmark::State& state) {
  const Input& input = LoadGenus8Plate();
  std::size_t entries = 0;
  for (auto _ : state) {
    const LinkingMatrices matrices = LinkNumberMatrixComputing(input.graph, input.paths);
    entries = 0;
    for (const SparseRow& row : matrices.linkNumbersMatrix) entries += row.size();
    benchmark::DoNotOptimize(matrices.invLinkNumbersMatrix.data());
  }
  state.counters["triangles"] = double(input.data.mesh.vecTriangle.size());
  state.counters["genus"] = double(input.graph.initVerticalLoops.size());
  state.counters["entries"] = double(entries);
}
BENCHMARK(BM_LinkingMatrixGenus8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomik
