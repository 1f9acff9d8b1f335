#pragma once

#include <vector>

#include "mesh/SimpleMesh.h"
#include "mesh/Vector3.h"
#include "reeb/IndexList.h"
#include "reeb/ReebGraphElements.h"

namespace loomik {

/// The Reeb graph of the height function on a closed mesh, and the owner of
/// every result computed from it. It points to the mesh and to the heights,
/// which the caller keeps alive; everything else it holds by value.
///
/// Use: ReserveSpaceForEdges, AssignData, SetHeightDirection, then
/// ComputeReebGraph; later stages read and extend the graph.
class trovReebGraph {
 public:
  const _SimpleMesh* meshData = nullptr;                       ///< the closed input mesh (not owned)
  const std::vector<double>* MeshVertexScalarValue = nullptr;  ///< h(v) per vertex (not owned)
  int nMeshEdgeNum = 0;                                        ///< number of mesh edges

  /// One node per mesh vertex; node i stands for vertex i.
  std::vector<trovReebNode> pVecReebNode;
  /// Every arc of the graph; an arc is named by its index here. The order is
  /// fixed by the mesh and the heights alone (see ReebGraphBuilder::Finish).
  std::vector<trovReebArc> pListReebArc;

  int scalarDir = 0;       ///< set to 1 by the driver; not read
  Vector3 heightDirection;  ///< the direction the heights were measured along

  /// Records the number of mesh edges the construction will give paths to.
  void ReserveSpaceForEdges(int n) { nMeshEdgeNum = n; }

  /// Points the graph to the mesh and to one height per mesh vertex. Both must
  /// outlive the graph's use.
  void AssignData(const _SimpleMesh* mesh, const std::vector<double>* heights) {
    meshData = mesh;
    MeshVertexScalarValue = heights;
  }

  /// Records the height direction.
  void SetHeightDirection(const Vector3& dir) { heightDirection = dir; }

  /// Builds the nodes and arcs by streaming the mesh triangles in order;
  /// prints "Time for computing Reeb graph :" first. Throws FatalError when the
  /// inputs are not set consistently or a triangle repeats a vertex.
  void ComputeReebGraph();

  /// Height of vertex (or node) v.
  double Height(int v) const { return (*MeshVertexScalarValue)[v]; }

  /// The height order: u lies below v when h(u) < h(v), or the heights are
  /// equal and u < v.
  bool IsBelow(int u, int v) const {
    const double hu = Height(u), hv = Height(v);
    return hu < hv || (hu == hv && u < v);
  }

  /// Arcs whose lower end is node n, in list order.
  IndexListRange<trovReebArc> UpArcs(int n) const {
    return {pVecReebNode[n].ptrArcUpId, pListReebArc, &trovReebArc::upLink};
  }
  /// Arcs whose upper end is node n, in list order.
  IndexListRange<trovReebArc> DownArcs(int n) const {
    return {pVecReebNode[n].ptrArcDownId, pListReebArc, &trovReebArc::downLink};
  }
};

}  // namespace loomik
