#pragma once

// The mesh graph and its weights built in one call, for the tests and
// benchmarks that drive the shortest-path searches directly.

#include <set>
#include <vector>

#include "shortening/MeshGraph.h"

namespace loomik {

/// Builds the graph of the mesh edges (every list ordered by edge id) and
/// one weight per edge id: its Euclidean length times fScaleRatio. The graph
/// and the weights are built from scratch.
void AssembleMeshGraph(_simpGraph_vec& meshGraph, const Surface& mesh, std::vector<float>& sqEdgeLength,
                       float fScaleRatio);

/// The same for a mesh whose holes were closed by the vertices in
/// extraVertices: an edge touching one of them weighs as much as all edges
/// together, so that shortest paths avoid the closing cones where they can.
void AssembleMeshGraph(_simpGraph_vec& meshGraph, const Surface& mesh, std::vector<float>& sqEdgeLength,
                       const std::set<int>& extraVertices, float fScaleRatio);

}  // namespace loomik
