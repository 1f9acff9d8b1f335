#pragma once

#include <iosfwd>
#include <vector>

#include "mesh/Surface.h"
#include "mesh/Vector3.h"
#include "reeb/HeightOrder.h"
#include "reeb/IndexList.h"
#include "reeb/ReebGraphElements.h"

namespace loomik {

/// The Reeb graph of the height function on a closed mesh. It points to the
/// surface, which the caller keeps alive and in place; everything else, the
/// heights included, it holds by value, so the graph can be moved.
///
/// BuildReebGraph makes it; later stages read it (ComputeLoopBasis derives
/// the simplified graph and the loop basis as a record of their own).
class ReebGraph {
 public:
  const Surface* surface = nullptr;          ///< the closed input mesh (not owned)
  std::vector<double> vertexHeights;  ///< h(v) per vertex
  int edgeCount = 0;                                        ///< number of mesh edges

  /// One node per mesh vertex; node i stands for vertex i.
  std::vector<ReebNode> nodes;
  /// Every arc of the graph; an arc is named by its index here. The order is
  /// fixed by the mesh and the heights alone (see ReebGraphBuilder::Finish).
  std::vector<ReebArc> arcs;

  Vector3 heightDirection;  ///< the direction the heights were measured along

  /// Builds the nodes and arcs by streaming the mesh triangles in order;
  /// prints "Time for computing Reeb graph :" to console first. Throws
  /// FatalError when the inputs (surface, vertexHeights, edgeCount) do not
  /// fit together or a triangle repeats a vertex.
  void ComputeReebGraph(std::ostream& console);

  /// Height of vertex (or node) v.
  double Height(int v) const { return vertexHeights[v]; }

  /// Whether node u lies below node v in the height order.
  bool IsBelow(int u, int v) const { return loomik::IsBelow(vertexHeights.data(), u, v); }

  /// Arcs whose lower end is node n, in list order.
  IndexListRange<ReebArc> UpArcs(int n) const {
    return {nodes[n].upArcs, arcs, &ReebArc::upLink};
  }
};

/// The Reeb graph of `heights` (one per vertex of surface, measured along
/// direction) on the closed surface, which must outlive the graph's use.
/// Prints "Time for computing Reeb graph :" to console first. Throws FatalError as ComputeReebGraph does.
ReebGraph BuildReebGraph(const Surface& surface, std::vector<double> heights, const Vector3& direction,
                         std::ostream& console);

}  // namespace loomik
