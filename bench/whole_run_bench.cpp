// The whole run, from reading the OFF file to writing both loop files, on
// generated surfaces of about 100k, 1M and 2M triangles: a torus (genus 1)
// and plates with 3 and 8 holes, a plate of genus 100 at 100k, a chain of
// 100 fused tori and a gyroid block of genus 135 (about 200k); and Menger
// sponges of level 2 and 3. Reports
// the wall-clock time of every stage of the run and the peak resident memory
// of the process so far (a high-water mark of the whole process: run one
// benchmark per process, with --benchmark_filter, to read one mesh's peak).
// BM_ReadFloor is the floor a run is measured against: the same file read in
// one block, its numbers parsed and its edge table built.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <string>

#include "BenchSurfaces.h"
#include "MengerSponge.h"
#include "Pipeline.h"
#include "ReadFloor.h"
#include "common/Console.h"

namespace loomik {
namespace {

/// Peak resident memory of the process so far.
double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

/// Runs the whole pipeline on the file once per iteration, seed 1, and
/// reports the mean time of every stage, the triangle count and the peak.
void RunWhole(benchmark::State& state, const std::string& input, int threads) {
  // The loop files are written under the prefix in the current folder.
  testing::TempDir dir;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  RunOptions options;
  options.inputFileName = input;
  options.OutputFileName = "bench";
  options.seed = 1;
  options.threads = threads;
  std::map<std::string, double> stageSeconds;
  double triangles = 0;
  for (auto _ : state) {
    PipelineRun run;
    RunPipeline(options, run, NullConsole());
    for (const StageTime& t : run.stageTimes) stageSeconds[t.stage] += t.seconds;
    triangles = double(run.fileTriangleCount);
  }
  std::filesystem::current_path(previous);
  for (const auto& [stage, seconds] : stageSeconds)
    state.counters[stage] = benchmark::Counter(seconds / double(state.iterations()));
  state.counters["triangles"] = triangles;
  state.counters["peak_MiB"] = PeakMiB();
}

void BM_WholeRun(benchmark::State& state) {
  const int genus = int(state.range(0)), size = int(state.range(1));
  RunWhole(state, bench::SurfaceFile(genus, size), state.range(2) > 0 ? int(state.range(2)) : 1);
}
// Threads: the searches of one pass run on that many threads (the loops do
// not depend on it).
BENCHMARK(BM_WholeRun)
    ->ArgNames({"genus", "size", "threads"})
    ->ArgsProduct({{1, 3, 8}, {0, 1, 2}, {1}})
    ->Args({bench::kHighGenus, 0, 1})
    ->Args({3, 1, 2})
    ->Args({3, 2, 2})
    ->Args({bench::kHighGenus, 0, 2})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// Menger sponges of level 2 (genus 81, 2112 triangles) and 3 (genus 1409,
// 36096 triangles): coarse voxel surfaces where almost every vertex is
// critical and the genus is high for the size.
void BM_WholeRunSponge(benchmark::State& state) {
  const int level = int(state.range(0));
  static std::map<int, std::string> files;
  std::string& input = files[level];
  if (input.empty()) input = bench::MeshFile("sponge-" + std::to_string(level), bench::MengerSpongeOff(level));
  RunWhole(state, input, 1);
}
BENCHMARK(BM_WholeRunSponge)->ArgName("level")->Arg(2)->Arg(3)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The chain of tori (0) and the gyroid block (1), both at about 200k
// triangles, one thread.
void BM_WholeRunIsoSurface(benchmark::State& state) {
  RunWhole(state, bench::IsoSurfaceFile(int(state.range(0))), 1);
}
BENCHMARK(BM_WholeRunIsoSurface)
    ->ArgName("surface")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_ReadFloor(benchmark::State& state) {
  const std::string input = bench::SurfaceFile(int(state.range(0)), int(state.range(1)));
  double triangles = 0, edges = 0;
  for (auto _ : state) {
    const bench::FloorMesh mesh = bench::ReadFloorMesh(input);
    triangles = double(mesh.triangles.size() / 3);
    edges = double(mesh.edgeEnds.size() / 2);
  }
  state.counters["triangles"] = triangles;
  state.counters["edges"] = edges;
  state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_ReadFloor)
    ->ArgNames({"genus", "size"})
    ->ArgsProduct({{1, 3, 8}, {0, 1, 2}})
    ->Args({bench::kHighGenus, 0})
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace loomik
