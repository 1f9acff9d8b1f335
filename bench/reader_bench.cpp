// Reading a torus of about one million triangles: parsing, edge table,
// incidences and normals. This is the floor for the time of a whole run.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "mesh/SimpleMesh.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

void BM_ReadOff(benchmark::State& state) {
  const int nu = int(state.range(0)), nv = int(state.range(1));
  const std::string path = bench::MeshFile("torus-" + std::to_string(nu) + "x" + std::to_string(nv),
                                           testing::TorusOff(nu, nv));
  for (auto _ : state) {
    _SimpleMesh mesh;
    std::vector<Vector3> normals;
    std::vector<int> orient;
    mesh.LoadMeshInOFFformat(normals, path, orient, 10000.0f);
    benchmark::DoNotOptimize(mesh.vecEdge.data());
    state.counters["triangles"] = double(mesh.vecTriangle.size());
  }
}
BENCHMARK(BM_ReadOff)->Args({1000, 500})->Args({250, 200})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomik
