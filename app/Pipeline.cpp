#include "Pipeline.h"

#include <ctime>
#include <iostream>

#include "common/ProcessTimer.h"
#include "loops/EmbedLoops.h"
#include "loops/PathsOnMesh.h"
#include "mesh/HeightDirection.h"
#include "mesh/LoadData.h"

namespace loomik {
namespace {

/// Number of input vertices: hole closing appends its vertices after them.
int OriginalVertexCount(const PipelineRun& run) {
  return run.extraVertices.empty() ? int(run.mesh.vecVertex.size()) : *run.extraVertices.begin();
}

void WriteResults(const RunOptions& options, const PipelineRun& run) {
  const float ratio = 1.0f / fEnlargeFactor;
  std::cout << "Handle and tunnel loops written in files :  \n";
  FilesOutputForOptimalCycles files_out_op;
  files_out_op.InitMeshPtr(&run.mesh);
  // Both files appear together, and only once both are complete.
  StagedFiles files;
  files_out_op.WriteCyclesInformation(options.OutputFileName, run.v_basis_loops, run.h_basis_loops, files,
                                      std::cout);
  files_out_op.WriteGeomviewListFormat(options.OutputFileName, run.v_basis_loops, run.h_basis_loops,
                                       run.OrientTriangles, OriginalVertexCount(run), run.nOrgTriangleSize,
                                       ratio, files, std::cout);
  files.Commit();
}

}  // namespace

void RunPipeline(const RunOptions& options, PipelineRun& run) {
  LoadData(run.mesh, run.meshNormal, options.InputFileName, run.OrientTriangles, run.extraVertices,
           run.nOrgTriangleSize, fEnlargeFactor, std::cout);

  const unsigned seed = options.seed ? *options.seed : unsigned(std::time(nullptr));
  RandomUniqueDirection(run.mesh, run.distinctDirection, seed);
  run.heights = VertexHeights(run.mesh, run.distinctDirection);

  trovReebGraph& reebGraph = run.reebGraph;
  reebGraph.ReserveSpaceForEdges(int(run.mesh.vecEdge.size()));
  reebGraph.SetHeightDirection(run.distinctDirection);
  reebGraph.AssignData(&run.mesh, &run.heights);
  reebGraph.scalarDir = 1;
  reebGraph.SetConsole(std::cout);
  std::cout << std::endl;
  {
    ProcessTimer timer(std::cout);
    reebGraph.ComputeReebGraph();
  }
  {
    ProcessTimer timer(std::cout);
    std::cout << "Time for mapping and linking :" << std::endl;
    reebGraph.ComputingCycle_max_tree();
    run.arcPaths = compute_path_on_mesh_for_each_simplified_arc(reebGraph);
    run.embeddedLoops = EmbedCycleAsEdgePathOnMesh(reebGraph, run.arcPaths);
  }

  WriteResults(options, run);
}

}  // namespace loomik
