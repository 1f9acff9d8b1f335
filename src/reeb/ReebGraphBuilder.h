#pragma once

#include <vector>

#include "mesh/Surface.h"
#include "reeb/IndexList.h"
#include "reeb/ReebGraph.h"
#include "reeb/ReebGraphElements.h"
#include "reeb/VertexTreaps.h"

namespace loomik {

/// Streaming construction of a Reeb graph, one mesh triangle at a time.
///
/// Every mesh edge seen so far carries a path: a chain of positions from the
/// arc at its upper vertex down to the arc at its lower vertex. Adding a
/// triangle glues the path of its long edge to the paths of its two short
/// edges, splitting and merging arcs so that the paths agree; the path of an
/// edge is dropped once all its triangles are in. The builder owns these
/// paths; the graph receives the nodes and arcs.
///
/// Contraction. A path runs through every node between its ends, so on a
/// large mesh paths grow long and gluing them costs in proportion. Once all
/// edges of a vertex are complete, nothing can end at its node any more; if
/// the node then has one arc below and one above (a regular node), its two
/// arcs are merged into one and the vertex is kept, in the height order,
/// among the interior vertices of that arc. When arcs are merged or cut,
/// their interior vertices follow. Finish puts every interior vertex back as
/// a node, so the result is the same graph as without contraction, with
/// every vertex a node (only the order of the arcs, in the arc array and in
/// the nodes' lists, may differ), at a fraction of the cost.
///
/// ReebGraph::ComputeReebGraph streams the whole mesh; tests stream parts.
class ReebGraphBuilder {
 public:
  /// How the builder treats regular nodes during the stream.
  enum class Mode {
    kContractRegularNodes,  ///< merge the arcs of finished regular nodes (fast)
    kKeepAllNodes,          ///< every vertex stays a node throughout (the reference)
  };

  /// Checks the graph's inputs (mesh, one height per vertex, edge count) and
  /// gives the graph one node per vertex and no arc. Throws FatalError with
  /// status kExitInternal on inconsistent inputs, kExitBadMesh when a triangle
  /// repeats a vertex (it would glue an edge to itself without end).
  explicit ReebGraphBuilder(ReebGraph& graph, Mode mode = Mode::kContractRegularNodes);

  ReebGraphBuilder(const ReebGraphBuilder&) = delete;
  ReebGraphBuilder& operator=(const ReebGraphBuilder&) = delete;

  /// Streams triangle t: marks it added, then glues it into the graph.
  void AddTriangle(int t);

  /// Hands the graph its final arcs: the live arcs in creation order, each
  /// one expanded into the chain through its interior vertices from the
  /// bottom up. Call once, after the last triangle; the builder is spent.
  /// Throws FatalError (kExitInternal) when a complete edge still carries a
  /// path, or path positions are left although no edge carries a path.
  void Finish();

 private:
  void InitReebNodes(int nodeCount);
  void AddMeshTriangle(int v0, double f0, int v1, double f1, int v2, double f2, int e01, int e12,
                       int e02);
  void CreateArc(int lowerNode, int upperNode, int eId);
  /// Glues the paths of a triangle's long edge e0 (N0 to N2), e1 (N1 to N2)
  /// and e2 (N0 to N1), for its vertices N0 < N1 < N2 in the height order.
  void MergePaths(int e0, int e1, int e2);
  void GlueByMergeSorting(int& arc0, int& travE0, int a1, int travE1);
  void MergeSameSpanArcs(int keptArc, int goneArc);
  void MergeArcs(int highArc, int lowArc);
  void DeleteArc(int arcIndex);
  void DeleteArcListNodeForEdge(int eid);
  void ContractRegularNodes();
  void ContractNode(int v);
  /// Notes that node v lost an arc or an edge: it may have become regular.
  void Recheck(int v) {
    if (openEdges_[v] == 0) recheck_.push_back(v);
  }

  bool IsBelow(int u, int v) const { return loomik::IsBelow(height_, u, v); }
  bool IsEdgeComplete(int e) const;
  /// Throws as Finish does when a path outlived its edge.
  void CheckNoPathLeft() const;
  /// Moves path (a, t) one step down; both become kNoIndex past the bottom.
  void Advance(int& a, int& t) const {
    t = positions_[t].next;
    a = (t == kNoIndex) ? kNoIndex : positions_[t].arc;
  }
  int NewPosition(int edge, int arc, int next);
  void FreePosition(int p);

  ReebGraph& graph_;
  const Surface& mesh_;
  const double* height_;
  const Mode mode_;

  std::vector<bool> addedTriangles_;           ///< per triangle: streamed yet
  std::vector<EdgePathHead> edgeHeads_;  ///< per mesh edge: head of its path
  std::vector<PathPosition> positions_;   ///< pool of positions
  std::vector<IndexList> arcPositions_;      ///< per arc: the positions on it (its pArcList)
  int freePositions_ = kNoIndex;             ///< unused pool slots, chained by link.next
  int positionCount_ = 0;

  std::vector<int> openEdges_;    ///< per vertex: incident edges whose path is not deleted yet
  std::vector<int> recheck_;      ///< finished nodes to test for regularity after the triangle
  VertexTreaps interiors_;        ///< the interior vertices of every arc
  std::vector<int> arcInterior_;  ///< per arc: its set in interiors_
};

}  // namespace loomik
