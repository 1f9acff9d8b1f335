#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/EdgeLoop.h"
#include "common/StageTime.h"
#include "mesh/Surface.h"
#include "mesh/Vector3.h"
#include "repair/HandleRemoval.h"

namespace loomik {

/// Total length of a group's loops before and after tightening, in file units.
struct GroupTightening {
  double before = 0;
  double after = 0;
};

/// Both groups' totals when the loops were tightened.
struct TighteningRecord {
  GroupTightening handle;
  GroupTightening tunnel;
};

/// What the JSON result tells of a run besides its loops.
struct RunRecord {
  std::string inputFile;              ///< as given on the command line
  unsigned seed = 0;                  ///< seed of the height direction actually used
  Vector3 heightDirection;            ///< unit height direction
  int genus = 0;                      ///< genus of the surface
  std::vector<StageTime> stageTimes;  ///< the stages that ran before the results were written
  std::optional<TighteningRecord> tightening;  ///< present when the loops were tightened
  std::optional<RepairLog> repair;             ///< present when a repaired mesh was asked for
};

/// The run and its loops as a JSON document: "input", "seed",
/// "height_direction" [x, y, z], "genus", "loops" (handle loops, then tunnel
/// loops; each with "kind", "index", "vertices" in travel order as
/// LoopTravelOrder gives them, "edges" and "length" in file units, that is
/// times ratio), when the loops were tightened "tightening" ("handle" and
/// "tunnel", each with the totals "before" and "after"), with a repair
/// "repair" (see RepairJson) and "stage_seconds" (the stages in run order, each with
/// "stage" and "seconds").
/// Throws FatalError (status 6) when a loop is not one closed walk.
std::string LoopsJson(const RunRecord& run, const std::vector<EdgeLoop>& tunnelLoops,
                      const std::vector<EdgeLoop>& handleLoops, const Surface& mesh, float ratio);

}  // namespace loomik
