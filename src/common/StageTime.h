#pragma once

#include <string>

namespace loomik {

/// Wall-clock seconds one stage of a run took.
struct StageTime {
  std::string stage;
  double seconds = 0;
};

}  // namespace loomik
