#pragma once

#include <set>
#include <vector>

#include "mesh/Surface.h"

namespace loomik {

/// One node of the mesh graph: a mesh vertex and its neighbours, in the
/// order the edges were added.
struct MeshGraphNode {
  int selfIndex = 0;
  int color = 0;                   ///< the node's index; not used by the shortening
  std::vector<int> adjVertexIdVec; ///< neighbour vertex ids
  std::vector<int> adjEdgeIdVec;   ///< mesh edge id of each neighbour
  float value = 0;                 ///< not used by the shortening
};

/// Adjacency lists of the mesh edges, one node per mesh vertex.
struct MeshGraph {
  std::vector<MeshGraphNode> vecNode;
  int edge_size = 0;  ///< number of edges added

  /// Appends n nodes; node i gets selfIndex = color = i.
  void InitNodes(int n);
  /// Adds the undirected edge eid between nodes i and j.
  void AddEdge(int i, int j, int eid);
};

/// One weight per mesh edge id: its Euclidean length (from the float
/// coordinates, in double) times scaleRatio, rounded to float.
std::vector<float> MeshEdgeWeights(const Surface& mesh, float scaleRatio);

/// The same for a mesh whose holes were closed by the vertices in
/// extraVertices: an edge touching one of them weighs as much as all edges
/// together (summed in float in edge id order), so that shortest paths
/// avoid the closing cones where they can.
std::vector<float> MeshEdgeWeights(const Surface& mesh, const std::set<int>& extraVertices, float scaleRatio);

/// Builds the graph of the mesh edges (every list ordered by edge id) and
/// one weight per edge id: its Euclidean length times scaleRatio. The graph
/// and the weights are built from scratch.
void AssembleMeshGraph(MeshGraph& meshGraph, const Surface& mesh, std::vector<float>& sqEdgeLength,
                       float scaleRatio);

/// The same for a mesh whose holes were closed by the vertices in
/// extraVertices: an edge touching one of them weighs as much as all edges
/// together, so that shortest paths avoid the closing cones where they can.
void AssembleMeshGraph(MeshGraph& meshGraph, const Surface& mesh, std::vector<float>& sqEdgeLength,
                       const std::set<int>& extraVertices, float scaleRatio);

}  // namespace loomik
