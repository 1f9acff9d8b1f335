#pragma once

// The simplified Reeb graph and its loop basis: what ComputeLoopBasis derives
// from a Reeb graph, kept apart from the graph it reads.

#include <cstdint>
#include <iosfwd>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reeb/ReebGraph.h"
#include "reeb/ReebGraphElements.h"

namespace loomik {

/// The Reeb graph contracted to its critical nodes, and one vertical loop
/// per arc outside a maximum spanning tree of the contraction.
struct LoopBasis {
  /// Per Reeb arc: label (from 1) of the simplified arc that holds it.
  std::vector<int> arcLabel;
  /// Per node: its critical type; kUnclassified for a regular node and for
  /// an end node whose valences fit no critical type.
  std::vector<CriticalType> nodeType;
  /// Per vertex: label of the simplified arc whose interior holds the
  /// vertex, 0 for a critical vertex, -1 for a vertex no arc passes.
  std::vector<int> vertexSimplifiedArc;
  /// Chains of Reeb arcs between critical nodes; arc k carries label k + 1.
  std::vector<SimplifiedArc> simplifiedArcs;
  /// Per vertical loop: (highest node of the loop, its base node).
  std::vector<std::pair<int, int>> criticalPairing;
  /// The g vertical loops, ordered by the height of their base node.
  std::vector<ReebLoop> verticalLoops;
};

/// Contracts graph to its critical nodes, takes a maximum spanning tree of
/// the result and turns every arc outside it into one vertical loop with its
/// critical pairing and type. The level sets cut to find the types write
/// their warnings to console. Throws FatalError when the loop basis cannot
/// be formed.
LoopBasis ComputeLoopBasis(const ReebGraph& graph, std::ostream& console);

/// The simplified arcs of graph with their labels and end-node types, the
/// first half of ComputeLoopBasis (verticalLoops and criticalPairing stay
/// empty).
LoopBasis SimplifyReebGraph(const ReebGraph& graph);

/// Whether the level-set crossing of a mesh edge belongs to an arc, as
/// LevelSetCrossingOnArc answers it for the edge's own two ends, kept by
/// (arc label, edge, special) once asked. A level-set walk asks at every
/// edge it crosses, and the levels cut for the many loops of one basis
/// cross the same edges of an arc again and again. Holds for the graph and
/// basis it was first asked with only.
class LevelSetCrossingAnswers {
 public:
  bool OnArc(const ReebGraph& graph, const LoopBasis& basis, int targetLabel, int edgeIndex, bool special);

 private:
  std::unordered_map<std::uint64_t, bool> answers_;  ///< by label << 33 | edge << 1 | special
};

/// Type (0 or 1) of the vertical loop based at an up-forking node, from the
/// nesting of the level sets just above it; levelSetPolygons receives the
/// projected level sets. sortedHeights holds every vertex height in
/// increasing order; answers keeps the walks' crossing answers across the
/// loops of one basis.
int DetermineVerticalLoopType(const ReebGraph& graph, const LoopBasis& basis, int upforkingReebNodeId,
                              std::vector<Polygon>& levelSetPolygons, const std::vector<double>& sortedHeights,
                              LevelSetCrossingAnswers& answers, std::ostream& console);

// Level sets of a simplified arc (closed polygons through mesh edges).

/// Appends to polygon the component of the level set {h = levelSetValue}
/// that belongs to simplifiedArc (for one of two straight twins, the
/// one on its side, see StraightTwins.h); warnings go to console. Throws
/// FatalError when no mesh edge of the arc crosses the level, the walk
/// cannot be completed, or two straight twins cannot be told apart.
void CutLevelSet(const ReebGraph& graph, const LoopBasis& basis, Polygon& polygon, const SimplifiedArc& simplifiedArc,
                 double levelSetValue, std::ostream& console, LevelSetCrossingAnswers* answers = nullptr);
/// The same, also recording one point type per point: a vertex point at a
/// vertex, an edge point inside an edge.
void CutLevelSetWithPointTypes(const ReebGraph& graph, const LoopBasis& basis, Polygon& polygon,
                               std::vector<PointType>& pointTypes, const SimplifiedArc& simplifiedArc,
                               double levelSetValue, std::ostream& console,
                               LevelSetCrossingAnswers* answers = nullptr);
/// Traces the level-set polygon from edge edgeIndex across the triangles
/// until it returns to its start triangle, then closes it, recording one
/// point type per point. Every edge crossed that LevelSetCrossingOnArc does
/// not give to the arc is reported on console; `answers`, when given,
/// keeps those answers for later walks.
void TraceLevelSetFromEdgeWithPointTypes(const ReebGraph& graph, const LoopBasis& basis, Polygon& polygon,
                                         std::vector<PointType>& pointTypes, int edgeIndex, double levelSetValue,
                                         int levelSetIndex, int targetArcIdx, bool special,
                                         std::ostream& console, LevelSetCrossingAnswers* answers = nullptr);
/// Whether the level-set crossing of mesh edge edgeIndex belongs to the
/// simplified arc labelled targetLabel; node0 and node1 are
/// the edge's ends as the caller sees them.
bool LevelSetCrossingOnArc(const ReebGraph& graph, const LoopBasis& basis, int targetLabel, int node0,
                           int node1, int edgeIndex, bool special);

/// L itself when no height in sortedHeights (increasing) is L; otherwise a
/// level halfway between L and the next height above it. A level through a
/// vertex leaves the level-set walk without a strictly crossing edge there;
/// the nudged level cuts the same curves as a level just above L.
double LevelClearOfVertices(const std::vector<double>& sortedHeights, double L);

}  // namespace loomik
