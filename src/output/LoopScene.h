#pragma once

#include <string>
#include <vector>

#include "common/EdgeLoop.h"
#include "mesh/Surface.h"

namespace loomik {

/// Sides of the tube drawn around each loop edge.
inline constexpr int kTubeSides = 8;
/// Tube radius as a fraction of the mean edge length of the input surface.
inline constexpr double kTubeRadiusFraction = 0.12;

/// The surface with its loops as a binary little-endian PLY file that
/// common viewers open: per-vertex colours (red, green, blue as uchar) and
/// triangles. First the input surface in light grey: its own
/// inputVertexCount vertices and first inputTriangleCount oriented
/// triangles, without what hole closing added. Then every handle loop in
/// green and every tunnel loop in red, each of its edges (by increasing id)
/// a closed prism of kTubeSides sides: 2 kTubeSides vertices (the ring
/// around the edge's v0 first), 2 kTubeSides side triangles and
/// kTubeSides - 2 triangles closing each end, all facing outwards.
/// Coordinates times ratio, which gives file units.
std::string LoopScenePly(const Surface& mesh, const std::vector<int>& orientedTriangles, int inputVertexCount,
                         int inputTriangleCount, const std::vector<EdgeLoop>& tunnelLoops,
                         const std::vector<EdgeLoop>& handleLoops, float ratio);

}  // namespace loomik
