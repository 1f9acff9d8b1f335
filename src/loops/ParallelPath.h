#pragma once

// The points of an arc path and of its offset twin. On every crossed edge
// the path and its twin take one point each, a quarter and three quarters of
// the way through the part of the edge that lies in the arc's height range,
// the twin always on the same side of the path.

#include <vector>

#include "mesh/Surface.h"
#include "reeb/ReebGraph.h"

namespace loomik {

/// The two points placed on one crossed edge.
struct RepresentativePoints {
  Vector3 pathPoint;  ///< the path's point
  Vector3 twinPoint;  ///< the twin's point, the one nearer to the side vertex
};

/// The points on edge eid of the path of an arc from lowVertexOnMesh up to
/// highVertexOnMesh, at a quarter and three quarters of the edge's height
/// span clipped to the arc's range; the twin's point lies nearer to
/// dirVertrex, an end of the edge.
RepresentativePoints RepresentativePointsOnEdge(const ReebGraph& graph, int lowVertexOnMesh,
                                                           int highVertexOnMesh, int eid, int dirVertrex);

/// An arc path and its offset twin, with the same point count and ends.
struct PathAndOffset {
  Polygon path;
  Polygon offset;
};

/// Points of the path whose point types are pathPointTypes (from
/// highIndexOnMesh down to lowIndexOnMesh) and of its twin, which keeps to
/// the side of the first crossed edge's v0 all the way.
PathAndOffset ParallelPathWithPointTypes(
    const ReebGraph& graph, const std::vector<PointType>& pathPointTypes, int lowIndexOnMesh,
    int highIndexOnMesh);

}  // namespace loomik
