#include "Pipeline.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <ostream>
#include <sstream>
#include <type_traits>
#include <utility>

#include "common/FatalError.h"
#include "common/ProcessTimer.h"
#include "linking/LinkNumberMatrix.h"
#include "loops/EmbedLoops.h"
#include "loops/PathsOnMesh.h"
#include "mesh/CollinearTriangles.h"
#include "mesh/HeightDirection.h"
#include "mesh/LoadData.h"
#include "mesh/MeshFile.h"
#include "mesh/SolidSide.h"
#include "output/LoopSummary.h"
#include "output/LoopWalk.h"
#include "output/LoopScene.h"
#include "output/LoopsJson.h"
#include "repair/RepairMesh.h"
#include "shortening/AnnotationComputation.h"
#include "shortening/LoopClasses.h"
#include "shortening/ShortCycles.h"
#include "shortening/Tightening.h"

namespace loomik {

// A run and an attempt are movable values: the split surface the Reeb graph
// points to lives on the heap, and the graph owns its heights.
static_assert(std::is_nothrow_move_constructible_v<PipelineRun> && std::is_nothrow_move_assignable_v<PipelineRun>);
static_assert(std::is_nothrow_move_constructible_v<DirectionAttempt> &&
              std::is_nothrow_move_assignable_v<DirectionAttempt>);

namespace {

/// Number of input vertices: hole closing appends its vertices after them.
int OriginalVertexCount(const PipelineRun& run) {
  return run.extraVertices.empty() ? int(run.mesh.vertices.size()) : *run.extraVertices.begin();
}

/// What the shortening reads from the Reeb graph, the walks and the linking
/// matrices, on the input mesh: walks on a split surface are contracted back.
ShorteningInput ShorteningInputOf(const PipelineRun& run, const DirectionAttempt& attempt) {
  ShorteningInput input;
  for (const ReebLoop& loop : attempt.loopBasis.verticalLoops) input.pathType.push_back(loop.pathType);
  input.criticalPairing = attempt.loopBasis.criticalPairing;
  input.invLinkNumbersMatrix = attempt.linkingMatrices.invLinkNumbersMatrix;
  input.verticalLoopEdges = attempt.embeddedLoops.verticalLoopEdges;
  input.horizontalLoopEdges = attempt.embeddedLoops.horizontalLoopEdges;
  if (attempt.split) {
    const SplitSurface& split = *attempt.split;
    for (auto& [a, b] : input.criticalPairing) {
      a = split.origin[a];
      b = split.origin[b];
    }
    for (EdgePath& walk : input.verticalLoopEdges) walk = split.WalkOnInput(walk, run.mesh);
    for (EdgePath& walk : input.horizontalLoopEdges) walk = split.WalkOnInput(walk, run.mesh);
  }
  return input;
}

/// Runs stage() and records its wall-clock time under name.
template <class Stage>
void Timed(PipelineRun& run, const char* name, Stage&& stage) {
  const auto start = std::chrono::steady_clock::now();
  stage();
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  run.stageTimes.push_back({name, seconds.count()});
}

/// True when the candidate pool filled every loop group.
bool ShortenLoops(PipelineRun& run, const ShorteningInput& input, int threads, std::ostream& console) {
  ShortenedLoops shortened =
      ShortenHandleAndTunnelLoops(run.mesh, input, {1.0f / kEnlargeFactor, run.extraVertices, threads}, console);
  run.tunnelLoops = std::move(shortened.tunnelLoops);
  run.handleLoops = std::move(shortened.handleLoops);
  return shortened.allFromPool;
}

/// Stages one more output file, its name on console as the others.
void StageNamed(const std::string& fileName, const std::string& content, StagedFiles& files,
                std::ostream& console) {
  console << fileName << '\n';
  files.Stage(fileName, content);
}

void WriteResults(const RunOptions& options, const PipelineRun& run, std::ostream& realConsole) {
  const float ratio = 1.0f / kEnlargeFactor;
  // The files are named on the console once they are all in place.
  std::ostringstream console;
  // The files appear together, and only once all are complete.
  StagedFiles files;
  WriteLoopFile(options.OutputFileName, run.mesh, run.tunnelLoops, run.handleLoops, files, console);
  WriteGeomviewScene(options.OutputFileName, run.mesh, run.tunnelLoops, run.handleLoops, run.mesh.fileTriangles,
                     OriginalVertexCount(run), run.fileTriangleCount, ratio, files, console);
  if (options.writeJson) {
    // The output stage is still running, so its own time is not in the file.
    RunRecord record{options.inputFileName, run.seed, run.direction, run.genus, run.stageTimes,
                     run.tightening, std::nullopt};
    if (run.repair) record.repair = run.repair->log;
    StageNamed(OutputFileName(options.OutputFileName, ".json"),
               LoopsJson(record, run.tunnelLoops, run.handleLoops, run.mesh, ratio), files, console);
  }
  if (options.writePly)
    StageNamed(OutputFileName(options.OutputFileName, ".ply"),
               LoopScenePly(run.mesh, run.mesh.fileTriangles, OriginalVertexCount(run), run.fileTriangleCount,
                            run.tunnelLoops, run.handleLoops, ratio),
               files, console);
  if (run.repair) StageNamed(options.repairFile, RepairMeshText(run.repair->mesh, options.repairFile), files, console);
  files.Commit();
  realConsole << "Handle and tunnel loops written in files :  \n" << console.str();
  realConsole << LoopSummary(run.tunnelLoops, run.handleLoops, run.mesh, ratio);
  if (run.repair) {
    const RepairLog& log = run.repair->log;
    realConsole << "Repaired mesh : genus " << log.genusBefore << " -> " << log.genusAfter << ", volume "
            << log.volumeBefore << " -> " << log.volumeAfter << " (change " << log.volumeAfter - log.volumeBefore
            << ")" << std::endl;
  }
}

/// Loops as the repair reads them, handle loops first.
FoundLoops FoundLoopsOf(int genus, const std::vector<std::vector<int>>& handleLoops,
                        const std::vector<double>& handleLengths, const std::vector<std::vector<int>>& tunnelLoops,
                        const std::vector<double>& tunnelLengths) {
  FoundLoops found;
  found.genus = genus;
  for (std::size_t i = 0; i < handleLoops.size(); ++i)
    found.loops.push_back({true, int(i), handleLoops[i], handleLengths[i]});
  for (std::size_t i = 0; i < tunnelLoops.size(); ++i)
    found.loops.push_back({false, int(i), tunnelLoops[i], tunnelLengths[i]});
  return found;
}

/// Vertex ids and lengths of a group of loops, as LoopsResult gives them.
void ListLoops(const std::vector<EdgeLoop>& loops, const Surface& mesh, std::vector<std::vector<int>>& walks,
               std::vector<double>& lengths) {
  for (const EdgeLoop& loop : loops) {
    walks.push_back(LoopTravelOrder(loop, mesh));
    lengths.push_back(LoopLength(loop, mesh, 1.0f / kEnlargeFactor));
  }
}

/// Removes handles from the input surface, starting from the run's loops;
/// the loops of each repaired surface are found with the run's seed, their
/// progress lines left out.
void RepairSurface(const MeshArrays& arrays, const RunOptions& options, PipelineRun& run, std::ostream& console) {
  RunOptions again = options;
  again.seed = run.seed;
  const LoopFinder findLoops = [&again](const MeshArrays& mesh) {
    const LoopsResult loops = FindLoops(mesh, again, NullConsole());
    return FoundLoopsOf(loops.genus, loops.handleLoops, loops.handleLengths, loops.tunnelLoops, loops.tunnelLengths);
  };
  LoopsResult first;
  ListLoops(run.handleLoops, run.mesh, first.handleLoops, first.handleLengths);
  ListLoops(run.tunnelLoops, run.mesh, first.tunnelLoops, first.tunnelLengths);
  run.repair = RemoveHandles(arrays,
                             FoundLoopsOf(run.genus, first.handleLoops, first.handleLengths, first.tunnelLoops,
                                          first.tunnelLengths),
                             options.repair, findLoops, console);
  run.repair->log.file = options.repairFile;
}

/// The error of a repair that stopped above the genus asked for: the genus
/// reached, then every loop left with the reason it was not cut along.
FatalError RepairNotReached(const RepairLog& log) {
  std::vector<std::string> lines{"Genus " + std::to_string(log.targetGenus) +
                                 " not reached: the repaired mesh has genus " + std::to_string(log.genusAfter)};
  for (const KeptLoop& kept : log.kept) {
    std::ostringstream line;
    line << (kept.handle ? "handle" : "tunnel") << " loop " << kept.index << " (length " << kept.length
         << ") not removed: " << kept.reason;
    lines.push_back(line.str());
  }
  if (!log.stopReason.empty()) lines.push_back("Stopped: " + log.stopReason);
  return FatalError(std::move(lines), kExitRepairIncomplete);
}

/// Total length of a group's loops in file units.
double GroupLength(const std::vector<EdgeLoop>& loops, const Surface& mesh, float ratio) {
  double total = 0;
  for (const EdgeLoop& loop : loops) total += LoopLength(loop, mesh, ratio);
  return total;
}

/// Tightens run's loops, records both groups' totals before and after and
/// prints one line per group.
void TightenRunLoops(PipelineRun& run, std::ostream& console) {
  const float ratio = 1.0f / kEnlargeFactor;
  TightLoops tight = TightenLoops(run.mesh, run.extraVertices, ratio, run.handleLoops, run.tunnelLoops);
  TighteningRecord record;
  record.handle = {GroupLength(run.handleLoops, run.mesh, ratio), GroupLength(tight.handles, run.mesh, ratio)};
  record.tunnel = {GroupLength(run.tunnelLoops, run.mesh, ratio), GroupLength(tight.tunnels, run.mesh, ratio)};
  console << "Tightening handle loops: " << record.handle.before << " -> " << record.handle.after << '\n'
          << "Tightening tunnel loops: " << record.tunnel.before << " -> " << record.tunnel.after << std::endl;
  run.handleLoops = std::move(tight.handles);
  run.tunnelLoops = std::move(tight.tunnels);
  run.tightening = record;
}

/// Loops found on a surface whose degenerate saddles were split are written
/// only once the loops of another height direction agree with them: the
/// handle loops of a surface span one subspace of its Z2 homology and the
/// tunnel loops another, both fixed by the surface alone, so two correct
/// results span the same two subspaces. The split surface stands slightly
/// off the input one, which on coarse models can put loops on the wrong
/// side; two directions rarely err the same way. The same holds for loops of
/// a group that the candidate pool could not fill: that happens mostly when
/// the linking numbers of the direction were wrong, so that the group spans
/// a wrong subspace, which few short loops lie in.
class LoopConfirmation {
 public:
  /// Records the classes of run's loops; true when an earlier attempt's
  /// loops span the same two subspaces.
  bool Confirms(const PipelineRun& run) {
    if (edgeAnnotations_.empty()) edgeAnnotations_ = ComputeAnnotation(run.mesh);
    Spans spans{LoopClasses(run.handleLoops, edgeAnnotations_), LoopClasses(run.tunnelLoops, edgeAnnotations_)};
    for (const Spans& earlier : earlier_)
      if (SameSpan(earlier.handle, spans.handle) && SameSpan(earlier.tunnel, spans.tunnel)) return true;
    earlier_.push_back(std::move(spans));
    return false;
  }

 private:
  struct Spans {
    std::vector<Annotation> handle, tunnel;
  };
  std::vector<Annotation> edgeAnnotations_;
  std::vector<Spans> earlier_;
};

/// The stages that depend on the height direction, from drawing it to the
/// shortened loops, on the attempt's own state.
void RunAttempt(int number, PipelineRun& run, DirectionAttempt& attempt, const RunOptions& options,
                SeededRandom& random, std::ostream& console, const AttemptHook& hook) {
  std::vector<double> heights;  // of every vertex of the surface along the direction
  const Surface& input = run.widened ? *run.widened : run.mesh;
  Timed(run, "height direction", [&] {
    attempt.direction = NextUniqueDirection(input, random);
    heights = VertexHeights(input, attempt.direction);
  });
  if (hook) hook(number);

  Timed(run, "saddle split", [&] {
    SaddleSplit split = SplitDegenerateSaddles(input, attempt.direction, heights);
    if (split.addedVertices.empty()) return;
    attempt.split = std::make_unique<const SplitSurface>(input, split);
    heights = VertexHeights(attempt.split->mesh, attempt.direction);
    const std::vector<int> changes = LinkSignChanges(attempt.split->mesh, heights);
    if (*std::max_element(changes.begin(), changes.end()) > 4)
      throw FatalError({"ERROR: a degenerate saddle is left after splitting"}, kExitInternal);
    console << "Degenerate saddles split into simple ones : " << split.splitVertices << std::endl;
  });
  const Surface& surface = attempt.split ? attempt.split->mesh : input;

  const ReebGraph& graph = attempt.reebGraph;
  const LoopBasis& basis = attempt.loopBasis;
  console << std::endl;
  {
    ProcessTimer timer(console);
    Timed(run, "Reeb graph",
          [&] { attempt.reebGraph = BuildReebGraph(surface, std::move(heights), attempt.direction, console); });
    timer.Stop();
  }
  {
    ProcessTimer timer(console);
    console << "Time for mapping and linking :" << std::endl;
    Timed(run, "loop basis", [&] { attempt.loopBasis = ComputeLoopBasis(graph, console); });
    Timed(run, "loops on the mesh", [&] {
      attempt.arcPaths = TraceArcPaths(graph, basis, console);
      attempt.embeddedLoops = EmbedLoopsAsWalks(graph, basis, attempt.arcPaths, console);
    });
    Timed(run, "linking",
          [&] { attempt.linkingMatrices = LinkNumberMatrixComputing(graph, basis, attempt.arcPaths, console); });
    timer.Stop();
  }

  Timed(run, "shortening", [&] {
    attempt.completedFromSubspace = !ShortenLoops(run, ShorteningInputOf(run, attempt), options.threads, console);
  });
  // A loop that falls apart into several cycles is no loop: such a result
  // is never written.
  CheckClosedWalks(run.handleLoops, run.tunnelLoops, run.mesh);
  run.direction = attempt.direction;
}

/// The surface of a run, built from arrays and seen from the solid;
/// run.genus stays 0 and nothing further is computed on a genus-0 surface.
void BuildSurface(const MeshArrays& arrays, const RunOptions& options, PipelineRun& run, std::ostream& console) {
  run.seed = options.seed ? *options.seed : unsigned(std::time(nullptr));
  Timed(run, "input", [&] {
    InputSurface input = SurfaceFromArrays(arrays, options.inputFileName, kEnlargeFactor, console);
    run.mesh = std::move(input.mesh);
    run.extraVertices = std::move(input.extraVertices);
    run.fileTriangleCount = input.fileTriangleCount;
    run.genus = input.genus;
    if (run.genus == 0) return;
    // Every stage that depends on the sides of the surface sees it from the
    // solid; what is written keeps the file's own triangles.
    run.mesh.Orient(TrianglesAwayFromSolid(run.mesh, options.inputFileName));
    // The stages that depend on the height direction see triangles with
    // collinear corners widened; the vertex, edge and triangle ids stay the
    // input's. Built once: every attempt reads the same copy.
    run.widened = WidenedSurface(run.mesh);
  });
}

/// The stages that depend on the height direction, from drawing the first
/// one to the shortened loops, retried with further directions.
void FindLoopsOnSurface(const RunOptions& options, PipelineRun& run, std::ostream& console,
                        const AttemptHook& hook) {
  // One generator for the whole run, seeded once: attempt K draws the
  // directions that follow those of attempt K - 1, so a seed repeats the run.
  SeededRandom random(run.seed);
  const int attempts = std::max(1, int(options.attempts));
  LoopConfirmation confirmation;
  for (run.attempts = 1;; ++run.attempts) {
    try {
      run.tunnelLoops.clear();
      run.handleLoops.clear();
      DirectionAttempt attempt;
      RunAttempt(run.attempts, run, attempt, options, random, console, hook);
      if ((!attempt.split && !attempt.completedFromSubspace) || confirmation.Confirms(run)) break;
      if (run.attempts >= attempts)
        throw FatalError({attempt.split
                              ? "ERROR: no other height direction confirmed the loops found on the split surface"
                              : "ERROR: no other height direction confirmed the loops completed from their subspace"},
                         kExitInternal);
      console << "Confirming the loops with another height direction (attempt " << run.attempts + 1 << " of "
              << attempts << ")" << std::endl;
    } catch (const FatalError& error) {
      if (!error.retryable() || run.attempts >= attempts) throw;
      console << "Retrying with another height direction (attempt " << run.attempts + 1 << " of " << attempts
              << "): " << (error.lines().empty() ? std::string() : error.lines().front()) << std::endl;
    }
  }
  // Tightening keeps each group's span, so it does not change what the
  // attempts confirm: only the loops written are tightened, once.
  if (options.tight) {
    Timed(run, "tightening", [&] { TightenRunLoops(run, console); });
    CheckClosedWalks(run.handleLoops, run.tunnelLoops, run.mesh);
  }
}

}  // namespace

LoopsResult FindLoops(const MeshArrays& mesh, const RunOptions& options, std::ostream& console) {
  PipelineRun run;
  BuildSurface(mesh, options, run, console);
  if (run.genus > 0) FindLoopsOnSurface(options, run, console, {});
  LoopsResult result;
  result.genus = run.genus;
  result.seed = run.seed;
  result.direction = run.direction;
  result.attempts = run.attempts;
  ListLoops(run.handleLoops, run.mesh, result.handleLoops, result.handleLengths);
  ListLoops(run.tunnelLoops, run.mesh, result.tunnelLoops, result.tunnelLengths);
  result.stageTimes = std::move(run.stageTimes);
  result.tightening = run.tightening;
  if (run.genus > 0) console << LoopSummary(run.tunnelLoops, run.handleLoops, run.mesh, 1.0f / kEnlargeFactor);
  return result;
}

void RunPipeline(const RunOptions& options, PipelineRun& run, std::ostream& console, const AttemptHook& hook) {
  std::optional<MeshArrays> repairInput;  // the arrays as read, kept only for a repair
  {
    // The arrays go once the surface is built.
    const auto start = std::chrono::steady_clock::now();
    MeshArrays arrays = ReadMeshFile(options.inputFileName, kEnlargeFactor, console);
    const std::chrono::duration<double> reading = std::chrono::steady_clock::now() - start;
    BuildSurface(arrays, options, run, console);
    // Reading the file is part of the input stage.
    run.stageTimes.front().seconds += reading.count();
    if (!options.repairFile.empty()) repairInput = std::move(arrays);
  }
  if (run.genus == 0) throw GenusZeroError();
  FindLoopsOnSurface(options, run, console, hook);
  if (repairInput) Timed(run, "repair", [&] { RepairSurface(*repairInput, options, run, console); });
  Timed(run, "output", [&] { WriteResults(options, run, console); });
  if (run.repair && !run.repair->log.reached) throw RepairNotReached(run.repair->log);
}

}  // namespace loomik
