#pragma once

#include <set>
#include <utility>
#include <vector>

#include "mesh/SimpleMesh.h"

namespace loomik {

/// One boundary loop in walking order: (boundary edge id, its only triangle).
using BoundaryLoop = std::vector<std::pair<int, int>>;

/// Traces every boundary loop of the mesh (edges with one triangle), in order
/// of their lowest edge id, and appends them to `boundries`. A walk never
/// takes an edge twice, so every boundary edge lands in exactly one loop.
/// Returns true when at least one loop was found. Throws FatalError (status 5)
/// when a walk cannot be continued.
bool CheckBoundaries(const _SimpleMesh& inMesh, std::vector<BoundaryLoop>& boundries);

/// Closes every boundary loop with a cone: one added vertex at the loop's
/// centroid and one triangle per boundary edge, oriented consistently with
/// the triangle across that edge. Extends the mesh, the normals and the
/// oriented triangle list, and records each added vertex in extraVertices.
void CloseHoles(_SimpleMesh& inMesh, const std::vector<BoundaryLoop>& meshBoundaries,
                std::vector<Vector3>& inMeshNormal, std::vector<int>& OrientTriangles,
                std::set<int>& extraVertices);

/// Turns EdgeOrientation (a vertex pair of an edge of triangle fid) into the
/// direction in which a new triangle must run along that edge to agree with
/// the orientation of triangle fid, i.e. against the direction fid runs it.
void FindEdgeOrientation(const _SimpleMesh& inMesh, int fid, const std::vector<int>& OrientTriangles,
                         std::pair<int, int>& EdgeOrientation);

}  // namespace loomik
