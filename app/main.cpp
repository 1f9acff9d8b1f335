// loomik: handle and tunnel loops of a triangle mesh.

#include <exception>
#include <iostream>
#include <new>

#include "CommandLine.h"
#include "Pipeline.h"
#include "common/FatalError.h"

// Parses the command line, runs the pipeline at most once and turns the outcome into the exit
// status; parsing sits outside the try block, so only exceptions from the run become messages on
// standard output.
int main(int argc, char** argv) {
  using namespace loomik;

  RunOptions options;
  switch (ParseCommand(argc, argv, options)) {
    case ParseOutcome::kRejected: return kExitUsage;
    case ParseOutcome::kInfoOnly: return kExitSuccess;
    case ParseOutcome::kRun: break;
  }

  try {
    // Declared inside the try block, so its memory is already released when a handler prints.
    PipelineRun run;
    RunPipeline(options, run, std::cout);
  } catch (const FatalError& error) {
    for (const std::string& line : error.lines()) std::cout << line << '\n';
    std::cout.flush();
    return error.status();
  } catch (const std::bad_alloc&) {
    // This handler has to precede the std::exception one, which would also match bad_alloc.
    std::cout << "ERROR: out of memory" << std::endl;
    return kExitInternal;
  } catch (const std::exception& error) {
    std::cout << "ERROR: " << error.what() << std::endl;
    return kExitInternal;
  }
  return kExitSuccess;
}
