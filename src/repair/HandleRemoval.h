#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "repair/RepairMesh.h"

namespace loomik {

/// One loop of a surface as the loop finder gives it.
struct FoundLoop {
  bool handle = true;         ///< a handle loop (bounds a disk inside the solid), else a tunnel loop
  int index = 0;              ///< its index within its kind
  std::vector<int> vertices;  ///< vertex ids in travel order
  double length = 0;          ///< in file units
};

/// The genus of a surface and its handle and tunnel loops.
struct FoundLoops {
  int genus = 0;
  std::vector<FoundLoop> loops;
};

/// Finds the loops of a surface (of genus > 0). Throws FatalError when it
/// cannot.
using LoopFinder = std::function<FoundLoops(const MeshArrays&)>;

/// Which loops may be cut along.
enum class RepairSide {
  kShorter,  ///< handle and tunnel loops alike, the shortest first
  kCut,      ///< handle loops only: material is removed
  kFill,     ///< tunnel loops only: material is added
};

struct RepairOptions {
  int targetGenus = 0;               ///< stop at this genus (summed over the components)
  std::optional<double> maxLength;   ///< touch no loop longer than this (file units)
  RepairSide side = RepairSide::kShorter;
};

/// One handle removed.
struct RemovedHandle {
  bool handle = true;   ///< cut along a handle loop (material removed), else along a tunnel loop (added)
  int index = 0;        ///< the loop's index within its kind, among the loops found at the start of its round
  double length = 0;    ///< the loop's length
  double volumeChange = 0;  ///< enclosed volume after minus before
  int genusAfter = 0;
};

/// A loop of the last surface that was not cut along, and why.
struct KeptLoop {
  bool handle = true;
  int index = 0;
  double length = 0;
  std::string reason;
};

/// What a repair did, for the console and the JSON record.
struct RepairLog {
  std::string file;                          ///< where the repaired mesh is written
  int targetGenus = 0;
  int genusBefore = 0, genusAfter = 0;
  double volumeBefore = 0, volumeAfter = 0;  ///< enclosed volumes (absolute values)
  std::vector<RemovedHandle> removed;        ///< in the order removed
  std::vector<KeptLoop> kept;                ///< when the target was not reached: the loops left, with the reason
  std::string stopReason;                    ///< when the target was not reached and no loop is left to name
  bool reached = false;                      ///< the target genus was reached
};

struct RepairResult {
  MeshArrays mesh;  ///< the surface reached
  RepairLog log;
};

/// Removes handles in rounds: of the current loops that options allow, cuts
/// along the shortest that CutAndCap accepts and that lowers the genus
/// (computed on the new surface), then, shortest first, along every further
/// such loop that shares no triangle with the loops cut in the round; then
/// finds the loops of the new surface; until the genus is at most the
/// target or no loop of a round can be cut.
/// `loops` are those of `mesh` (found already). Prints one line per handle
/// removed and per loop refused on console.
RepairResult RemoveHandles(MeshArrays mesh, FoundLoops loops, const RepairOptions& options,
                           const LoopFinder& findLoops, std::ostream& console);

}  // namespace loomik
