#include "loops/PathsOnMesh.h"

#include <set>
#include <utility>
#include <vector>

#include "loops/ArcPathSearch.h"
#include "loops/HorizontalLoops.h"
#include "loops/ParallelPath.h"
#include "loops/SeparatedPaths.h"

namespace loomik {

ArcPathsOnMesh compute_path_on_mesh_for_each_simplified_arc(const trovReebGraph& graph) {
  const Surface& mesh = *graph.meshData;
  const std::size_t arcs = graph.pVecSimplifiedArc.size(), loops = graph.initVerticalLoops.size();
  ArcPathsOnMesh paths;
  paths.pathArcOnMesh.resize(arcs);
  paths.pathArcOnMeshPointType.resize(arcs);
  paths.offsetPathArcOnMesh.resize(arcs);
  paths.offsetPathArcOnMeshPointType.resize(arcs);
  paths.edgeIntersectArcs.resize(mesh.vecEdge.size());
  paths.levelsetOnMesh.resize(loops);
  paths.levelsetOnMeshPointType.resize(loops);
  paths.initSimplifiedArcIdForHorizontalLoops.resize(loops);

  std::set<int> essentialArcs;
  for (const trovReebPath& loop : graph.initVerticalLoops)
    essentialArcs.insert(loop.simpArcIndexSet.begin(), loop.simpArcIndexSet.end());

  std::vector<bool> special_flag_for_arcs(arcs, false);
  for (int arc : essentialArcs) {
    ArcPathTypes traced = TraceArcPath(graph, arc);
    special_flag_for_arcs[arc] = traced.special;
    const SimplifiedReebGraphArc& simplified = graph.pVecSimplifiedArc[arc];
    PathAndOffset points = ComputeParallelPath_pair_for_path_crossing_mesh_edges(
        graph, traced.types, simplified.nCriticalNode0, simplified.nCriticalNode1);
    for (int t = 0; t < int(traced.types.size()); ++t)
      if (traced.types[t].second == 1) paths.edgeIntersectArcs[traced.types[t].first].emplace_back(arc, t);
    paths.pathArcOnMesh[arc] = std::move(points.path);
    paths.offsetPathArcOnMesh[arc] = std::move(points.offset);
    paths.offsetPathArcOnMeshPointType[arc] = traced.types;
    paths.pathArcOnMeshPointType[arc] = std::move(traced.types);
  }

  CutHorizontalLoops(graph, special_flag_for_arcs, paths);
  SeparatePathsAlongSharedEdges(mesh, paths);
  return paths;
}

}  // namespace loomik
