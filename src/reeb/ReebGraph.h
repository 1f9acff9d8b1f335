#pragma once

#include <set>
#include <utility>
#include <vector>

#include "common/Console.h"
#include "mesh/Surface.h"
#include "mesh/Vector3.h"
#include "reeb/HeightOrder.h"
#include "reeb/IndexList.h"
#include "reeb/ReebGraphElements.h"

namespace loomik {

/// The Reeb graph of the height function on a closed mesh, and the owner of
/// every result computed from it. It points to the surface, which the caller
/// keeps alive and in place; everything else, the heights included, it holds
/// by value, so the graph can be moved.
///
/// BuildReebGraph makes it; later stages read and extend the graph.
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

  /// Where the stages of the graph write their console text.
  std::ostream* console = &NullConsole();

  Vector3 heightDirection;  ///< the direction the heights were measured along

  // Simplified Reeb graph and its loop basis (ComputeLoopBasis).

  /// Per vertex: label (index + 1) of the simplified arc whose interior holds
  /// the vertex, 0 for a critical vertex, -1 before simplification.
  std::vector<int> vertexSimplifiedArc;
  /// Chains of Reeb arcs between critical nodes; arc k carries label k + 1.
  std::vector<SimplifiedArc> simplifiedArcs;
  std::set<int> criticalNodes;  ///< every end node of a simplified arc
  int lowestNode = 0;          ///< a minimum of least height
  /// Per vertical loop: (highest node of the loop, its base node).
  std::vector<std::pair<int, int>> criticalPairing;
  /// The g vertical loops, ordered by the height of their base node.
  std::vector<ReebLoop> verticalLoops;
  /// Every vertex height in increasing order, made on first use.
  std::vector<double> sortedVertexHeights;

  /// Builds the nodes and arcs by streaming the mesh triangles in order;
  /// prints "Time for computing Reeb graph :" first. Throws FatalError when the
  /// inputs (surface, vertexHeights, edgeCount) do not fit together or a triangle repeats a vertex.
  void ComputeReebGraph();

  /// Contracts the graph to its critical nodes, takes a maximum spanning tree
  /// of the result and turns every arc outside it into one vertical loop with
  /// its critical pairing and type. Throws FatalError when the loop basis
  /// cannot be formed.
  void ComputeLoopBasis();

  /// Builds the simplified arcs and classifies their end nodes; returns false
  /// when some end node fits no critical type (it is marked isCritical).
  bool SimplifyReebGraph();
  /// Walks down from arc inArc through regular nodes, labelling the arcs and
  /// vertices passed, and returns the first non-regular node (classified).
  int DownWalkArcs(int inArc, int label, bool& ret);
  /// The mirror image of DownWalkArcs, walking up.
  int UpWalkArcs(int inArc, int label, bool& ret);
  /// DownWalkArcs (up false) or UpWalkArcs (up true).
  int WalkThroughRegularNodes(int inArc, int label, bool& ret, bool up);

  /// Type (0 or 1) of the vertical loop based at an up-forking node, from the
  /// nesting of the level sets just above it; levelSetPolygons receives the
  /// projected level sets.
  int DetermineVerticalLoopType(int upforkingReebNodeId, std::vector<Polygon>& levelSetPolygons);

  // Level sets of a simplified arc (closed polygons through mesh edges).

  /// Appends to retPly the component of the level set {h = levelSetValue}
  /// that belongs to simplified arc inArc (for one of two straight twins, the
  /// one on its side, see StraightTwins.h). Throws FatalError when no mesh
  /// edge of the arc crosses the level, the walk cannot be completed, or two
  /// straight twins cannot be told apart.
  void CutLevelSet(Polygon& retPly, const SimplifiedArc& inArc, double levelSetValue) const;
  /// The same, also recording one point type per point: a vertex point at a vertex,
  /// an edge point inside an edge.
  void CutLevelSetWithPointTypes(Polygon& retPly, std::vector<PointType>& retPtType,
                                       const SimplifiedArc& inArc, double levelSetValue) const;
  /// Traces the level-set polygon from edge edgeIndex across the triangles
  /// until it returns to its start triangle, then closes it, recording one
  /// point type per point.
  void TraceLevelSetFromEdgeWithPointTypes(Polygon& retPlg, std::vector<PointType>& retPair,
                                          int edgeIndex, double levelSetValue, int levelSetIndex, int targetArcIdx,
                                          bool special_case) const;
  /// Whether the level-set crossing of mesh edge inEdgeIdx belongs to the
  /// simplified arc labelled target_arc_idx; nReebNode_0 and nReebNode_1 are
  /// the edge's ends as the caller sees them.
  bool LevelSetCrossingOnArc(int target_arc_idx, int nReebNode_0, int nReebNode_1,
                                             int inEdgeIdx, bool special_case_no_points_between_two_crit_pts) const;

  /// L itself when no vertex has height L; otherwise a level halfway between
  /// L and the next vertex height above it. A level through a vertex leaves
  /// the level-set walk without a strictly crossing edge there; the nudged
  /// level cuts the same curves as a level just above L.
  double LevelClearOfVertices(double L);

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
/// direction) on the closed surface, which must outlive the graph's use;
/// the console text of the graph's stages goes to console. Prints "Time for
/// computing Reeb graph :" first. Throws FatalError as ComputeReebGraph does.
ReebGraph BuildReebGraph(const Surface& surface, std::vector<double> heights, const Vector3& direction,
                         std::ostream& console);

}  // namespace loomik
