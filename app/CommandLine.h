#pragma once

#include "RunOptions.h"

namespace loomik {

/// What the command line asks for.
enum class ParseOutcome {
  kRun,       ///< input and output given: run the pipeline
  kInfoOnly,  ///< only -h and/or -l: their text was printed, nothing to run
  kRejected,  ///< an "ERROR: " line was printed on standard error
};

/// Parses -I, -O, -h, -l and -s (long names --input, --output, --help,
/// --licence, --seed); a positional argument is an error. Prints the usage
/// (-h) and the licence notice (-l) to standard output when asked, and parser
/// errors to standard error.
/// On kRun, options holds the values given.
ParseOutcome ParseCommand(int argc, const char* const* argv, RunOptions& options);

}  // namespace loomik
