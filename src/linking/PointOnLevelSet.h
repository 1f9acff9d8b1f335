#pragma once

#include <vector>

#include "mesh/Surface.h"
#include "mesh/Vector3.h"
#include "reeb/ReebGraph.h"

namespace loomik {

/// The point at height levelSetValue on an arc path (ptsOnPath, with one
/// point type per point in ptType), searched from its lower end (the last
/// point) upwards: the lower vertex itself, a point on the last segment, a
/// point inside the first crossed mesh edge that spans the height, or a
/// point on the first segment. Heights are those of the graph (its vertex
/// heights and its height direction). Throws FatalError ("can not find the
/// point in this arc path", status kExitInternal) when the path does not
/// reach the height.
Vector3 FindPointOnLevelSetIntersectingArc(const ReebGraph& graph, const std::vector<PointType>& ptType,
                                           const Polygon& ptsOnPath, double levelSetValue);

}  // namespace loomik
