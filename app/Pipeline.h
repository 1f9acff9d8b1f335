#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "linking/LinkNumberMatrix.h"
#include "loops/LoopsOnMesh.h"
#include "RunOptions.h"
#include "common/StageTime.h"
#include "mesh/SimpleMesh.h"
#include "output/FilesOutputForOptimalCycles.h"
#include "reeb/ReebGraph.h"

namespace loomik {

/// Factor by which the reader multiplies every input coordinate.
inline constexpr float fEnlargeFactor = 10000.0f;

/// Everything one run owns, created empty and filled stage by stage.
/// The mesh points into meshNormal, so a run is neither copied nor moved.
struct PipelineRun {
  PipelineRun() = default;
  PipelineRun(const PipelineRun&) = delete;
  PipelineRun& operator=(const PipelineRun&) = delete;

  _SimpleMesh mesh;
  std::vector<Vector3> meshNormal;   ///< one unit normal per triangle
  std::vector<int> OrientTriangles;  ///< three vertex ids per triangle, input orientation
  std::set<int> extraVertices;       ///< vertices added by hole closing
  int nOrgTriangleSize = 0;          ///< triangles read, before hole closing
  int genus = 0;                     ///< genus of the surface, summed over its components
  unsigned seed = 0;                 ///< seed of the height direction, given or drawn from the clock
  Vector3 distinctDirection;         ///< unit height direction
  std::vector<double> heights;       ///< height of every vertex along distinctDirection
  trovReebGraph reebGraph;           ///< the Reeb graph and its loop basis
  ArcPathsOnMesh arcPaths;           ///< arc paths and horizontal loops on the surface
  EmbeddedLoops embeddedLoops;       ///< every loop as a closed walk along mesh edges
  LinkingMatrices linkingMatrices;   ///< linking numbers of the loops and the integer inverse
  std::vector<EdgeLoop> v_basis_loops;  ///< tunnel loops
  std::vector<EdgeLoop> h_basis_loops;  ///< handle loops
  std::vector<StageTime> stageTimes;    ///< the stages run so far, in order
};

/// Runs the pipeline on one mesh, from reading the input to writing both
/// output files; progress lines, timings and the loop summary go to console.
/// Throws FatalError when a stage cannot go on.
void RunPipeline(const RunOptions& options, PipelineRun& run, std::ostream& console);

}  // namespace loomik
