#pragma once

#include <set>
#include <vector>

#include "mesh/Surface.h"

namespace loomik {

/// One weight per mesh edge id: its Euclidean length (from the float
/// coordinates, in double) times scaleRatio, rounded to float.
std::vector<float> MeshEdgeWeights(const Surface& mesh, float scaleRatio);

/// The same for a mesh whose holes were closed by the vertices in
/// extraVertices: an edge touching one of them weighs as much as all edges
/// together (summed in float in edge id order), so that shortest paths
/// avoid the closing cones where they can.
std::vector<float> MeshEdgeWeights(const Surface& mesh, const std::set<int>& extraVertices, float scaleRatio);

}  // namespace loomik
