// Fuzzes a whole run on small OFF meshes: reading, the surface check, hole
// closing, the height direction, the Reeb graph and its loop basis, and the
// output files. Crashes, exceptions other than FatalError and sanitizer
// reports are findings. A FatalError is a refusal of the input; one of an
// internal check (status 2, 3, 6, 8, 9), on an input the reader and the
// surface check accepted, is a finding too when LOOMIK_FUZZ_INTERNAL=abort
// is set. It is not by default: a self-intersecting or degenerate embedding
// of a valid surface (the fuzzer makes many) can break the assumptions of
// the Reeb stages.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "Pipeline.h"
#include "common/Console.h"
#include "common/FatalError.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  loomik::fuzz::SilenceStandardOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace loomik;
  RunOptions options;
  options.inputFileName = fuzz::WriteInput(data, size, "m.off");
  options.OutputFileName = "fuzz";
  options.seed = 1;
  try {
    PipelineRun run;
    RunPipeline(options, run, NullConsole());
  } catch (const FatalError& error) {
    const int status = error.status();
    static const bool abortOnInternal = [] {
      const char* mode = std::getenv("LOOMIK_FUZZ_INTERNAL");
      return mode != nullptr && std::strcmp(mode, "abort") == 0;
    }();
    if (abortOnInternal && status != kExitGenusZero && status != kExitIo && status != kExitBadMesh) {
      for (const std::string& line : error.lines()) std::fprintf(stderr, "%s\n", line.c_str());
      std::fprintf(stderr, "internal check failed with status %d\n", status);
      std::abort();
    }
  }
  return 0;
}
