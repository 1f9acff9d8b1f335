#pragma once

#include <optional>
#include <string>

namespace loomik {

/// What the command line gives a run.
struct RunOptions {
  std::string InputFileName;
  std::string OutputFileName;
  std::optional<unsigned> seed;  ///< seed of the height direction; the clock when absent
  unsigned attempts = 10;        ///< height directions tried at most
};

}  // namespace loomik
