// Reading a torus of about one million triangles: parsing, edge table,
// incidences and normals. This is the floor for the time of a whole run.
// Then the choice of the solid side on it.

#include <benchmark/benchmark.h>

#include <set>

#include "BenchSupport.h"
#include "mesh/SolidSide.h"
#include "mesh/Surface.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

/// The torus of the benchmark's two arguments, written once.
std::string TorusFile(const benchmark::State& state) {
  const int nu = int(state.range(0)), nv = int(state.range(1));
  return bench::MeshFile("torus-" + std::to_string(nu) + "x" + std::to_string(nv), testing::TorusOff(nu, nv));
}

void BM_ReadOff(benchmark::State& state) {
  const std::string path = TorusFile(state);
  for (auto _ : state) {
    Surface mesh;
    LoadMeshInOFFformat(mesh, path, 10000.0f);
    benchmark::DoNotOptimize(mesh.edges.data());
    state.counters["triangles"] = double(mesh.triangles.size());
  }
}
BENCHMARK(BM_ReadOff)->Args({1000, 500})->Args({250, 200})->Unit(benchmark::kMillisecond);

// The whole input step: reading, the oriented-surface check, the components
// and their genus (a closed torus: no hole to close).
void BM_LoadData(benchmark::State& state) {
  const std::string path = TorusFile(state);
  for (auto _ : state) {
    Surface mesh;
    std::set<int> extra;
    int orgTriangles = 0;
    benchmark::DoNotOptimize(LoadData(mesh, path, extra, orgTriangles, 10000.0f));
  }
}
BENCHMARK(BM_LoadData)->Args({1000, 500})->Unit(benchmark::kMillisecond);

// Which side of the surface is the solid, and the normals that follow: a
// torus alone (its volume only), and the same torus with a small box-shaped
// cavity in its tube (CGAL's side test on the torus too). Reading is not
// timed.
void BM_SolidSide(benchmark::State& state) {
  const int nu = int(state.range(0)), nv = int(state.range(1));
  const bool cavity = state.range(2) != 0;
  const std::string torus = testing::TorusOff(nu, nv);
  const std::string name = (cavity ? "cavity-" : "torus-") + std::to_string(nu) + "x" + std::to_string(nv);
  const std::string path = bench::MeshFile(
      name, cavity ? testing::SideBySideOff({torus, testing::ReversedOff(testing::BoxOff(0.1, 0.1, 0.1))}, 1.0)
                   : torus);
  Surface mesh;
  std::set<int> extra;
  int orgTriangles = 0;
  LoadData(mesh, path, extra, orgTriangles, 10000.0f);
  for (auto _ : state) {
    mesh.Orient(TrianglesAwayFromSolid(mesh, path));
    benchmark::DoNotOptimize(mesh.normals.data());
  }
}
BENCHMARK(BM_SolidSide)->Args({1000, 500, 0})->Args({1000, 500, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomik
