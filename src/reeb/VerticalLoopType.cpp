// Type of a vertical loop: how the two level-set curves that leave its
// up-forking base node nest, seen from above together with every other curve
// at the same height.

#include <algorithm>

#include "reeb/LevelSetGeometry.h"
#include "reeb/ReebGraph.h"

namespace loomik {

int ReebGraph::DetermineVerticalLoopType(int upforkingReebNodeId, std::vector<Polygon>& levelSetPolygons) {
  const IndexList& up = nodes[upforkingReebNodeId].upArcs;
  const int leftArcId = arcs[up.head].simplifiedLabel - 1;
  const int rightArcId = arcs[up.tail].simplifiedLabel - 1;
  const SimplifiedArc& left = simplifiedArcs[leftArcId];
  const SimplifiedArc& right = simplifiedArcs[rightArcId];

  // Halfway between the node and the lower of the two arcs' upper ends (on
  // a mesh laid out on a lattice that height may be a vertex's own).
  const double L = LevelClearOfVertices(0.5 * Height(upforkingReebNodeId) +
                                        0.5 * std::min(Height(left.upperNode), Height(right.upperNode)));

  levelSetPolygons.resize(2);
  CutLevelSet(levelSetPolygons[0], left, L);
  CutLevelSet(levelSetPolygons[1], right, L);
  for (int i = 0; i < int(simplifiedArcs.size()); ++i) {
    if (i == leftArcId || i == rightArcId) continue;
    const SimplifiedArc& arc = simplifiedArcs[i];
    if (Height(arc.lowerNode) <= L && L <= Height(arc.upperNode)) {
      levelSetPolygons.emplace_back();
      CutLevelSet(levelSetPolygons.back(), arc, L);
    }
  }

  // Look down the height direction: every curve lies in one plane z = const.
  const Vector3& d = heightDirection;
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
