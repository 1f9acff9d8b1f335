#pragma once

// The adjacency lists of the mesh edges, for the tests and benchmarks that
// drive a textbook shortest-path search over them (the shortening's own
// searches keep their arcs themselves).

#include <vector>

#include "mesh/Surface.h"

namespace loomik {

/// One node of the mesh graph: a mesh vertex and its neighbours, in the
/// order the edges were added.
struct MeshGraphNode {
  int index = 0;                ///< the mesh vertex
  std::vector<int> neighbours;  ///< neighbour vertex ids
  std::vector<int> edges;       ///< mesh edge id of each neighbour
};

/// Adjacency lists of the mesh edges, one node per mesh vertex.
struct MeshGraph {
  std::vector<MeshGraphNode> nodes;
  int edgeCount = 0;  ///< number of edges added

  /// Appends n nodes; node i gets index i.
  void InitNodes(int n);
  /// Adds the undirected edge eid between nodes i and j.
  void AddEdge(int i, int j, int eid);
};

/// The graph of the mesh edges, every list ordered by edge id.
MeshGraph AssembleMeshGraph(const Surface& mesh);

}  // namespace loomik
