// Fuzzes a whole run on small OFF meshes: reading, the surface check, hole
// closing, the height direction, the Reeb graph and its loop basis, and the
// output files. A refusal (FatalError) of the input is expected; a FatalError
// of an internal check (status 2, 3, 6, 8, 9) on an input the reader and the
// surface check accepted aborts, as do crashes, other exceptions and
// sanitizer reports.

#include <cstdio>

#include "FuzzSupport.h"
#include "Pipeline.h"
#include "common/FatalError.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  loomik::fuzz::SilenceStandardOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace loomik;
  RunOptions options;
  options.InputFileName = fuzz::WriteInput(data, size, "m.off");
  options.OutputFileName = "fuzz";
  options.seed = 1;
  try {
    PipelineRun run;
    RunPipeline(options, run);
  } catch (const FatalError& error) {
    const int status = error.status();
    if (status != kExitGenusZero && status != kExitIo && status != kExitBadMesh) {
      for (const std::string& line : error.lines()) std::fprintf(stderr, "%s\n", line.c_str());
      std::fprintf(stderr, "internal check failed with status %d\n", status);
      std::abort();
    }
  }
  return 0;
}
