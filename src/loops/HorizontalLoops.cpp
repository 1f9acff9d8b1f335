#include "loops/HorizontalLoops.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>

#include "common/FatalError.h"

namespace loomik {

HeightInterval LevelIntervalAboveBase(const Polygon& offsetPath, const Vector3& heightDirection, double ceiling) {
  const std::vector<Vector3>& points = offsetPath.points;
  const double top = std::min(ceiling, points.front() * heightDirection);
  std::set<double> heights{top};
  for (const Vector3& p : points) {
    const double h = p * heightDirection;
    if (h <= top) heights.insert(h);
  }
  const auto lowest = heights.begin();
  const auto next = heights.size() > 1 ? std::next(lowest) : lowest;
  return {*lowest, *next};
}

namespace {

/// The simplified arc of a Reeb arc.
int SimplifiedArcOf(const LoopBasis& basis, int reebArc) { return basis.arcLabel[reebArc] - 1; }

}  // namespace

void CutHorizontalLoops(const ReebGraph& graph, const LoopBasis& basis, const std::vector<bool>& specialArcs,
                        ArcPathsOnMesh& paths, std::ostream& console) {
  const int g = int(basis.verticalLoops.size());
  std::vector<double> levelSetValues(g), levelTops(g);
  for (int i = 0; i < g; ++i) {
    const int base = basis.criticalPairing[i].second;
    const double ceiling =
        graph.Height(i + 1 < g ? basis.criticalPairing[i + 1].second : basis.criticalPairing[i].first);

    // The two arcs that leave the base upwards; both belong to the loop, so
    // both have paths.
    const IndexList& up = graph.nodes[base].upArcs;
    const int arcIdx[2] = {SimplifiedArcOf(basis, up.head), SimplifiedArcOf(basis, up.tail)};
    HeightInterval interval[2];
    for (int j = 0; j < 2; ++j) {
      const Polygon& offset = paths.offsetArcPaths[arcIdx[j]];
      if (offset.points.empty())
        throw FatalError({"NO PATH ON ARC " + std::to_string(arcIdx[j]) + " above the base of loop " +
                          std::to_string(i)},
                         kExitInternal);
      interval[j] = LevelIntervalAboveBase(offset, graph.heightDirection, ceiling);
    }

    const bool special0 = specialArcs[arcIdx[0]], special1 = specialArcs[arcIdx[1]];
    int chosen = interval[0].Width() > interval[1].Width() ? 0 : 1;
    if (special0 && !special1)
      chosen = 1;
    else if (special1 && !special0)
      chosen = 0;
    else if (special0 && special1)
      console << "---------Height function is not good-------- " << std::endl;

    levelSetValues[i] = interval[chosen].Middle();
    levelTops[i] = interval[chosen].high;
    paths.levelSetArcs[i] = arcIdx[chosen];
    if (special0 == special1 && std::fabs(levelSetValues[i] - graph.Height(base)) < 1e-5)
      console << "level set value is very close to upforking node " << i << std::endl;
  }
  // All levels are chosen before any is cut, so the warnings of the choice
  // come before those of the cuts.
  LevelSetCrossingAnswers answers;
  std::vector<double> vertexHeights;  // ascending, made at the first cut that fails
  for (int i = 0; i < g; ++i) {
    const SimplifiedArc& arc = basis.simplifiedArcs[paths.levelSetArcs[i]];
    try {
      CutLevelSetWithPointTypes(graph, basis, paths.levelSets[i], paths.levelSetPointTypes[i], arc, levelSetValues[i],
                                console, &answers);
    } catch (const FatalError&) {
      // The walk follows the edges that cross the level strictly, so a level
      // through a vertex stops it there (the midpoint of two heights is the
      // height of a vertex on models on a grid). Any level between the base
      // and the top of the interval cuts the same cycle: the cut is made
      // again just above, clear of every vertex.
      if (vertexHeights.empty()) {
        vertexHeights = graph.vertexHeights;
        std::sort(vertexHeights.begin(), vertexHeights.end());
      }
      const double level = levelSetValues[i];
      const double moved = LevelClearOfVertices(vertexHeights, level);
      if (moved == level || moved >= levelTops[i]) throw;
      paths.levelSets[i] = Polygon();
      paths.levelSetPointTypes[i].clear();
      levelSetValues[i] = moved;
      CutLevelSetWithPointTypes(graph, basis, paths.levelSets[i], paths.levelSetPointTypes[i], arc, moved, console,
                                &answers);
    }
  }
}

}  // namespace loomik
