#pragma once

#include <optional>
#include <string>

#include "repair/HandleRemoval.h"

namespace loomik {

/// What the command line gives a run.
struct RunOptions {
  std::string inputFileName;   ///< the mesh file; names the mesh in messages
  std::string OutputFileName;  ///< output prefix: "out/run1" writes out/loops_run1.lop and its siblings
  std::optional<unsigned> seed;  ///< seed of the height direction; the clock when absent
  bool writeJson = false;        ///< also write loops_<prefix>.json
  bool writePly = false;         ///< also write the scene loops_<prefix>.ply
  int threads = 1;               ///< shortest-path searches run at once; the loops do not depend on it
  unsigned attempts = 10;        ///< height directions tried at most
  bool tight = false;            ///< tighten each group to the shortest basis of its subspace found near its loops
  std::string repairFile;        ///< write the surface with handles removed here ("" for none)
  RepairOptions repair;          ///< which handles to remove, down to which genus
};

}  // namespace loomik
