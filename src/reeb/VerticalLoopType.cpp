// Type of a vertical loop: how the two level-set curves that leave its
// up-forking base node nest, seen from above together with every other curve
// at the same height.

#include <algorithm>

#include "reeb/LevelSetGeometry.h"
#include "reeb/ReebGraph.h"

namespace loomik {

int trovReebGraph::DetermineVerticalLoopType(int upforkingReebNodeId, std::vector<_Polygon>& levelSetPolygons) {
  const IndexList& up = pVecReebNode[upforkingReebNodeId].ptrArcUpId;
  const int leftArcId = pListReebArc[up.head].clusterLabel - 1;
  const int rightArcId = pListReebArc[up.tail].clusterLabel - 1;
  const SimplifiedReebGraphArc& left = pVecSimplifiedArc[leftArcId];
  const SimplifiedReebGraphArc& right = pVecSimplifiedArc[rightArcId];

  // Halfway between the node and the lower of the two arcs' upper ends (on
  // a mesh laid out on a lattice that height may be a vertex's own).
  const double L = LevelClearOfVertices(0.5 * Height(upforkingReebNodeId) +
                                        0.5 * std::min(Height(left.nCriticalNode1), Height(right.nCriticalNode1)));

  levelSetPolygons.resize(2);
  CutLevelSet_specific_value(levelSetPolygons[0], left, L);
  CutLevelSet_specific_value(levelSetPolygons[1], right, L);
  for (int i = 0; i < int(pVecSimplifiedArc.size()); ++i) {
    if (i == leftArcId || i == rightArcId) continue;
    const SimplifiedReebGraphArc& arc = pVecSimplifiedArc[i];
    if (Height(arc.nCriticalNode0) <= L && L <= Height(arc.nCriticalNode1)) {
      levelSetPolygons.emplace_back();
      CutLevelSet_specific_value(levelSetPolygons.back(), arc, L);
    }
  }

  // Look down the height direction: every curve lies in one plane z = const.
  const Vector3& d = heightDirection;
  for (_Polygon& polygon : levelSetPolygons)
    for (Vector3& p : polygon.vecPoints) RotateAxisTobeAlignedWithZ_axis(d[0], d[1], d[2], p[0], p[1], p[2], p);
  OptimizeXYAxisMakeNoParaOrtho(levelSetPolygons);

  const char sepType = LevelSetSeparationProperty(levelSetPolygons[0], levelSetPolygons[1], 0, 1);
  // The base point is the eighth point of the first curve, or its last point
  // before the closing one when the curve is shorter.
  const std::vector<Vector3>& first = levelSetPolygons[0].vecPoints;
  const Vector3 basePt = first.size() >= 8 ? first[7] : first[first.size() >= 2 ? first.size() - 2 : 0];
  const bool inside = InsideRegion(levelSetPolygons, basePt, 1, 0);
  return (sepType == 1) == inside ? 1 : 0;
}

}  // namespace loomik
