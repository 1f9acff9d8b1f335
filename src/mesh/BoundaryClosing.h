#pragma once

#include <set>
#include <utility>
#include <vector>

#include "mesh/Surface.h"

namespace loomik {

/// One boundary loop in walking order: (boundary edge id, its only triangle).
using BoundaryLoop = std::vector<std::pair<int, int>>;

/// Traces every boundary loop of the mesh (edges with one triangle), in order
/// of their lowest edge id, and appends them to `boundaries`. A walk never
/// takes an edge twice, so every boundary edge lands in exactly one loop.
/// Returns true when at least one loop was found. Throws FatalError (status 5)
/// when a walk cannot be continued.
bool CheckBoundaries(const Surface& mesh, std::vector<BoundaryLoop>& boundaries);

/// Closes every boundary loop with a cone: one added vertex at the loop's
/// centroid and one triangle per boundary edge, oriented consistently with
/// the triangle across that edge. Extends the surface (both triangle lists
/// and the normals), and records each added vertex in extraVertices.
void CloseHoles(Surface& mesh, const std::vector<BoundaryLoop>& meshBoundaries, std::set<int>& extraVertices);

/// Turns orientation (a vertex pair of an edge of triangle fid) into the
/// direction in which a new triangle must run along that edge to agree with
/// the file's orientation of triangle fid, i.e. against the direction fid runs it.
void FindEdgeOrientation(const Surface& mesh, int fid, std::pair<int, int>& orientation);

}  // namespace loomik
