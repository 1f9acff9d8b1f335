// The whole run, from reading the OFF file to writing both loop files, on
// generated surfaces of about 100k, 1M and 2M triangles: a torus (genus 1)
// and plates with 3 and 8 holes. Reports the wall-clock time of every stage
// of the run and the peak resident memory of the process so far (run one
// benchmark per process, with --benchmark_filter, to read one mesh's peak).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <string>

#include "BenchSupport.h"
#include "Pipeline.h"
#include "common/Console.h"
#include "support/GenusSurface.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

/// The OFF file of a generated surface, written once per process.
std::string SurfaceFile(int genus, int size) {
  static std::map<std::pair<int, int>, std::string> files;
  std::string& path = files[{genus, size}];
  if (path.empty()) {
    const std::string name = "whole-run-g" + std::to_string(genus) + "-" + std::to_string(size);
    if (genus == 1) {
      const int grid[][2] = {{250, 200}, {1000, 500}, {1000, 1000}};  // 100k, 1M, 2M triangles
      path = bench::MeshFile(name, testing::TorusOff(grid[size][0], grid[size][1]));
    } else {
      // About 104 c^2 triangles at genus 3 and 242 c^2 at genus 8.
      const int cells[2][3] = {{31, 98, 139}, {20, 64, 91}};
      path = bench::MeshFile(name, testing::GenusPlateOff(genus, cells[genus == 3 ? 0 : 1][size]));
    }
  }
  return path;
}

void BM_WholeRun(benchmark::State& state) {
  const int genus = int(state.range(0)), size = int(state.range(1));
  const std::string input = SurfaceFile(genus, size);
  // The loop files are written under the prefix in the current folder.
  testing::TempDir dir;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  RunOptions options;
  options.InputFileName = input;
  options.OutputFileName = "bench";
  options.seed = 1;
  std::map<std::string, double> stageSeconds;
  double triangles = 0;
  for (auto _ : state) {
    PipelineRun run;
    RunPipeline(options, run, NullConsole());
    for (const StageTime& t : run.stageTimes) stageSeconds[t.stage] += t.seconds;
    triangles = double(run.nOrgTriangleSize);
  }
  std::filesystem::current_path(previous);
  for (const auto& [stage, seconds] : stageSeconds)
    state.counters[stage] = benchmark::Counter(seconds / double(state.iterations()));
  state.counters["triangles"] = triangles;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_WholeRun)
    ->ArgNames({"genus", "size"})
    ->ArgsProduct({{1, 3, 8}, {0, 1, 2}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace loomik
