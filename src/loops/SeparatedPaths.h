#pragma once

// Copies of the arc paths and their offset twins in which the points that
// share a mesh edge sit evenly spaced along it, in their order along the edge:
// on an edge carrying m path points and their m twins, the r-th of the 2m
// points from v0 sits at r / (2m + 1) of the way to v1.

#include "loops/LoopsOnMesh.h"
#include "mesh/Surface.h"

namespace loomik {

/// Fills separatedArcPaths and separatedOffsetArcPaths of `paths` from its
/// paths, offset paths and edgeArcPoints.
void SeparatePathsAlongSharedEdges(const Surface& mesh, ArcPathsOnMesh& paths);

}  // namespace loomik
