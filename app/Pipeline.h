#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "linking/LinkNumberMatrix.h"
#include "loops/LoopsOnMesh.h"
#include "RunOptions.h"
#include "common/StageTime.h"
#include "mesh/MeshArrays.h"
#include "mesh/Surface.h"
#include "output/LoopFileWriters.h"
#include "output/LoopsJson.h"
#include "reeb/DegenerateSaddles.h"
#include "reeb/LoopBasis.h"
#include "repair/HandleRemoval.h"

namespace loomik {

/// Factor by which the reader multiplies every input coordinate.
inline constexpr float kEnlargeFactor = 10000.0f;

/// What one height direction gives: the direction, the surface the
/// direction-dependent stages work on (the input mesh, or a copy with its
/// degenerate saddles split), the Reeb graph, the loops and their linking.
/// Created afresh for every attempt, so nothing of a failed one survives.
/// The graph points to the surface it was built on: the run's, or the split
/// one, which the attempt holds on the heap so that moving the attempt leaves
/// it in place.
struct DirectionAttempt {
  Vector3 direction;                  ///< unit height direction
  std::unique_ptr<const SplitSurface> split;  ///< present when a vertex had to be split
  ReebGraph reebGraph;                    ///< the Reeb graph and its vertex heights
  LoopBasis loopBasis;                    ///< the simplified graph, the critical pairing and the vertical loops
  ArcPathsOnMesh arcPaths;           ///< arc paths and horizontal loops on the surface
  EmbeddedLoops embeddedLoops;       ///< every loop as a closed walk along the surface's edges
  LinkingMatrices linkingMatrices;   ///< linking numbers of the loops and the integer inverse
  bool completedFromSubspace = false;  ///< a loop group was completed from its own subspace
};

/// Everything one run owns, created empty and filled stage by stage.
struct PipelineRun {
  /// The input surface, holes closed; its oriented triangles point away from
  /// the solid, each from its smallest id.
  Surface mesh;
  /// A copy of mesh with its collinear-corner triangles widened, which the
  /// direction's stages work on; empty when no triangle needed it. Held on
  /// the heap so that the attempts' graphs may point to it across moves.
  std::unique_ptr<const Surface> widened;
  std::set<int> extraVertices;       ///< vertices added by hole closing
  int fileTriangleCount = 0;          ///< triangles read, before hole closing
  int genus = 0;                     ///< genus of the surface, summed over its components
  unsigned seed = 0;                 ///< seed of the height direction, given or drawn from the clock
  Vector3 direction;         ///< height direction of the attempt whose loops are written
  int attempts = 0;                  ///< height directions tried
  std::vector<EdgeLoop> tunnelLoops;  ///< tunnel loops
  std::vector<EdgeLoop> handleLoops;  ///< handle loops
  std::vector<StageTime> stageTimes;    ///< the stages run so far, in order (those of every attempt)
  std::optional<TighteningRecord> tightening;  ///< group totals before and after, when tightened
  std::optional<RepairResult> repair;          ///< the repaired surface, when asked for
};

/// What a run finds, written to no file.
struct LoopsResult {
  int genus = 0;                     ///< genus of the surface; 0: nothing was computed and there are no loops
  unsigned seed = 0;                 ///< seed of the height directions, given or drawn from the clock
  Vector3 direction;                 ///< height direction of the attempt whose loops these are
  int attempts = 0;                  ///< height directions tried
  std::vector<std::vector<int>> handleLoops;  ///< per handle loop its vertex ids in travel order (see LoopTravelOrder)
  std::vector<std::vector<int>> tunnelLoops;  ///< per tunnel loop its vertex ids in travel order
  std::vector<double> handleLengths;          ///< length of each handle loop, in the units of the input
  std::vector<double> tunnelLengths;          ///< length of each tunnel loop
  std::vector<StageTime> stageTimes;          ///< the stages run, in order (those of every attempt)
  std::optional<TighteningRecord> tightening;  ///< group totals before and after, when tightened
};

/// Runs the pipeline on a mesh given as arrays, with options.seed,
/// attempts, threads and tight (options.inputFileName names the mesh in
/// messages; the output options are not read), and returns the loops; writes
/// no file. Progress lines, timings and the loop summary go to console. A
/// genus-0 surface gives a result of genus 0 without loops. Re-entrant: the
/// run owns all its state (its random generator included), so runs on
/// several threads at once give the results they give one after the other.
/// Throws FatalError as RunPipeline does.
LoopsResult FindLoops(const MeshArrays& mesh, const RunOptions& options, std::ostream& console);

/// Called in every attempt once its direction is drawn, with the attempt's
/// number (1 for the first); a FatalError it throws counts as the attempt's.
/// Lets tests make an attempt fail.
using AttemptHook = std::function<void(int attempt)>;

/// Runs the pipeline on one mesh, from reading the input file to writing
/// the output files (the file reader, the stages of FindLoops, the
/// writers); progress lines, timings and the loop summary go to console.
/// The stages that depend on the height direction are run up to
/// options.attempts times, each time with the next direction of one seeded
/// generator, as long as they fail with a condition another direction may
/// avoid. With options.repairFile, also removes handles and writes the
/// repaired surface with the other files; when it does not reach the genus
/// asked for, throws FatalError (status 7) once every file is written.
/// Throws FatalError when a stage cannot go on.
void RunPipeline(const RunOptions& options, PipelineRun& run, std::ostream& console,
                 const AttemptHook& hook = {});

}  // namespace loomik
