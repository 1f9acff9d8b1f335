// Type of a vertical loop: how the two level-set curves that leave its
// up-forking base node nest, seen from above together with every other curve
// at the same height.

#include <algorithm>

#include "reeb/LevelSetGeometry.h"
#include "reeb/LoopBasis.h"

namespace loomik {

int DetermineVerticalLoopType(const ReebGraph& graph, const LoopBasis& basis, int upforkingReebNodeId,
                              std::vector<Polygon>& levelSetPolygons, const std::vector<double>& sortedHeights,
                              LevelSetCrossingAnswers& answers, std::ostream& console) {
  const std::vector<SimplifiedArc>& simplifiedArcs = basis.simplifiedArcs;
  const IndexList& up = graph.nodes[upforkingReebNodeId].upArcs;
  const int leftArcId = basis.arcLabel[up.head] - 1;
  const int rightArcId = basis.arcLabel[up.tail] - 1;
  const SimplifiedArc& left = simplifiedArcs[leftArcId];
  const SimplifiedArc& right = simplifiedArcs[rightArcId];

  // Halfway between the node and the lower of the two arcs' upper ends (on
  // a mesh laid out on a lattice that height may be a vertex's own).
  const double L = LevelClearOfVertices(
      sortedHeights, 0.5 * graph.Height(upforkingReebNodeId) +
                         0.5 * std::min(graph.Height(left.upperNode), graph.Height(right.upperNode)));

  levelSetPolygons.resize(2);
  CutLevelSet(graph, basis, levelSetPolygons[0], left, L, console, &answers);
  CutLevelSet(graph, basis, levelSetPolygons[1], right, L, console, &answers);
  for (int i = 0; i < int(simplifiedArcs.size()); ++i) {
    if (i == leftArcId || i == rightArcId) continue;
    const SimplifiedArc& arc = simplifiedArcs[i];
    if (graph.Height(arc.lowerNode) <= L && L <= graph.Height(arc.upperNode)) {
      levelSetPolygons.emplace_back();
      CutLevelSet(graph, basis, levelSetPolygons.back(), arc, L, console, &answers);
    }
  }

  // Look down the height direction: every curve lies in one plane z = const.
  const Vector3& d = graph.heightDirection;
  for (Polygon& polygon : levelSetPolygons)
    for (Vector3& p : polygon.points) RotateDirectionToZAxis(d[0], d[1], d[2], p[0], p[1], p[2], p);
  OptimizeXYAxisMakeNoParaOrtho(levelSetPolygons);

  const char sepType = LevelSetSeparationProperty(levelSetPolygons[0], levelSetPolygons[1], 0, 1);
  // The base point is the eighth point of the first curve, or its last point
  // before the closing one when the curve is shorter.
  const std::vector<Vector3>& first = levelSetPolygons[0].points;
  const Vector3 basePt = first.size() >= 8 ? first[7] : first[first.size() >= 2 ? first.size() - 2 : 0];
  const bool inside = InsideRegion(levelSetPolygons, basePt, 1, 0);
  return (sepType == 1) == inside ? 1 : 0;
}

}  // namespace loomik
