/*
 * Collects the arcs used by the vertical loops, traces each into point types, and places the
 * points of the path and its twin from those types. The per-edge index of path points is built in
 * the same pass. Cutting the level sets and spreading the points run last, because they read the
 * finished paths of all these arcs.
 */
#include "loops/PathsOnMesh.h"

#include <set>
#include <utility>
#include <vector>

#include "loops/ArcPathSearch.h"
#include "loops/HorizontalLoops.h"
#include "loops/ParallelPath.h"
#include "loops/SeparatedPaths.h"

namespace loomik {

ArcPathsOnMesh TraceArcPaths(const ReebGraph& graph, const LoopBasis& basis, std::ostream& console) {
  const Surface& mesh = *graph.surface;
  const std::size_t arcs = basis.simplifiedArcs.size(), loops = basis.verticalLoops.size();
  ArcPathsOnMesh paths;
  paths.arcPaths.resize(arcs);
  paths.arcPathPointTypes.resize(arcs);
  paths.offsetArcPaths.resize(arcs);
  paths.offsetArcPathPointTypes.resize(arcs);
  paths.edgeArcPoints.resize(mesh.edges.size());
  paths.levelSets.resize(loops);
  paths.levelSetPointTypes.resize(loops);
  paths.levelSetArcs.resize(loops);

  // Loops may share an arc; the set traces it once, so its points enter edgeArcPoints once.
  std::set<int> essentialArcs;
  for (const ReebLoop& loop : basis.verticalLoops)
    essentialArcs.insert(loop.arcs.begin(), loop.arcs.end());

  std::vector<bool> specialArcs(arcs, false);
  for (int arc : essentialArcs) {
    ArcPathTypes traced = TraceArcPath(graph, basis, arc);
    specialArcs[arc] = traced.special;
    const SimplifiedArc& simplified = basis.simplifiedArcs[arc];
    PathAndOffset points = ParallelPathWithPointTypes(
        graph, traced.types, simplified.lowerNode, simplified.upperNode);
    // The critical vertices at both ends are skipped, so only points inside an edge are listed and
    // later spread.
    for (int t = 0; t < int(traced.types.size()); ++t)
      if (traced.types[t].kind == PointKind::kEdge) paths.edgeArcPoints[traced.types[t].id].emplace_back(arc, t);
    paths.arcPaths[arc] = std::move(points.path);
    paths.offsetArcPaths[arc] = std::move(points.offset);
    // Copied before the next line moves the types away; path and twin cross the same edges.
    paths.offsetArcPathPointTypes[arc] = traced.types;
    paths.arcPathPointTypes[arc] = std::move(traced.types);
  }

  CutHorizontalLoops(graph, basis, specialArcs, paths, console);
  SeparatePathsAlongSharedEdges(mesh, paths);
  return paths;
}

}  // namespace loomik
