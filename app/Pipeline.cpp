#include "Pipeline.h"

#include <chrono>
#include <ctime>
#include <ostream>

#include "common/ProcessTimer.h"
#include "linking/LinkNumberMatrix.h"
#include "loops/EmbedLoops.h"
#include "loops/PathsOnMesh.h"
#include "mesh/HeightDirection.h"
#include "mesh/LoadData.h"
#include "output/LoopSummary.h"
#include "output/LoopScene.h"
#include "output/LoopsJson.h"
#include "shortening/ShortCycles.h"

namespace loomik {
namespace {

/// Number of input vertices: hole closing appends its vertices after them.
int OriginalVertexCount(const PipelineRun& run) {
  return run.extraVertices.empty() ? int(run.mesh.vecVertex.size()) : *run.extraVertices.begin();
}

/// What the shortening reads from the Reeb graph, the walks and the linking
/// matrices.
ShorteningInput ShorteningInputOf(const PipelineRun& run) {
  ShorteningInput input;
  for (const trovReebPath& loop : run.reebGraph.initVerticalLoops) input.pathType.push_back(loop.pathType);
  input.criticalPairing = run.reebGraph.criticalPairing;
  input.invLinkNumbersMatrix = run.linkingMatrices.invLinkNumbersMatrix;
  input.vecVerticalLoopEdgePathOnMesh_Edge = run.embeddedLoops.vecVerticalLoopEdgePathOnMesh_Edge;
  input.vecHorizontalLoopEdgePathOnMesh_Edge = run.embeddedLoops.vecHorizontalLoopEdgePathOnMesh_Edge;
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

void ShortenLoops(PipelineRun& run, int threads, std::ostream& console) {
  const float ratio = 1.0f / fEnlargeFactor;
  const ShorteningInput input = ShorteningInputOf(run);
  if (!run.extraVertices.empty())
    CycleLocalOptimization_bdry(run.mesh, input, run.OrientTriangles, run.v_basis_loops, run.h_basis_loops,
                                run.extraVertices, ratio, console, threads);
  else
    CycleLocalOptimization(run.mesh, input, run.OrientTriangles, run.v_basis_loops, run.h_basis_loops, ratio,
                           console, threads);
}

/// Stages one more output file, its name on console as the others.
void StageNamed(const std::string& fileName, const std::string& content, StagedFiles& files,
                std::ostream& console) {
  console << fileName << '\n';
  files.Stage(fileName, content);
}

void WriteResults(const RunOptions& options, const PipelineRun& run, std::ostream& console) {
  const float ratio = 1.0f / fEnlargeFactor;
  console << "Handle and tunnel loops written in files :  \n";
  FilesOutputForOptimalCycles files_out_op;
  files_out_op.InitMeshPtr(&run.mesh);
  // The files appear together, and only once all are complete.
  StagedFiles files;
  files_out_op.WriteCyclesInformation(options.OutputFileName, run.v_basis_loops, run.h_basis_loops, files,
                                      console);
  files_out_op.WriteGeomviewListFormat(options.OutputFileName, run.v_basis_loops, run.h_basis_loops,
                                       run.OrientTriangles, OriginalVertexCount(run), run.nOrgTriangleSize,
                                       ratio, files, console);
  if (options.writeJson) {
    // The output stage is still running, so its own time is not in the file.
    const RunRecord record{options.InputFileName, run.seed, run.distinctDirection, run.genus, run.stageTimes};
    StageNamed(OutputFileName(options.OutputFileName, ".json"),
               LoopsJson(record, run.v_basis_loops, run.h_basis_loops, run.mesh, ratio), files, console);
  }
  if (options.writePly)
    StageNamed(OutputFileName(options.OutputFileName, ".ply"),
               LoopScenePly(run.mesh, run.OrientTriangles, OriginalVertexCount(run), run.nOrgTriangleSize,
                            run.v_basis_loops, run.h_basis_loops, ratio),
               files, console);
  files.Commit();
  console << LoopSummary(run.v_basis_loops, run.h_basis_loops, run.mesh, ratio);
}

}  // namespace

void RunPipeline(const RunOptions& options, PipelineRun& run, std::ostream& console) {
  Timed(run, "input", [&] {
    run.genus = LoadData(run.mesh, run.meshNormal, options.InputFileName, run.OrientTriangles,
                         run.extraVertices, run.nOrgTriangleSize, fEnlargeFactor, console);
  });

  Timed(run, "height direction", [&] {
    run.seed = options.seed ? *options.seed : unsigned(std::time(nullptr));
    RandomUniqueDirection(run.mesh, run.distinctDirection, run.seed);
    run.heights = VertexHeights(run.mesh, run.distinctDirection);
  });

  trovReebGraph& reebGraph = run.reebGraph;
  reebGraph.ReserveSpaceForEdges(int(run.mesh.vecEdge.size()));
  reebGraph.SetHeightDirection(run.distinctDirection);
  reebGraph.AssignData(&run.mesh, &run.heights);
  reebGraph.scalarDir = 1;
  reebGraph.SetConsole(console);
  console << std::endl;
  {
    ProcessTimer timer(console);
    Timed(run, "Reeb graph", [&] { reebGraph.ComputeReebGraph(); });
  }
  {
    ProcessTimer timer(console);
    console << "Time for mapping and linking :" << std::endl;
    Timed(run, "loop basis", [&] { reebGraph.ComputingCycle_max_tree(); });
    Timed(run, "loops on the mesh", [&] {
      run.arcPaths = compute_path_on_mesh_for_each_simplified_arc(reebGraph);
      run.embeddedLoops = EmbedCycleAsEdgePathOnMesh(reebGraph, run.arcPaths);
    });
    Timed(run, "linking", [&] { run.linkingMatrices = LinkNumberMatrixComputing(reebGraph, run.arcPaths); });
  }

  Timed(run, "shortening", [&] { ShortenLoops(run, options.threads, console); });
  Timed(run, "output", [&] { WriteResults(options, run, console); });
}

}  // namespace loomik
