#pragma once

#include <vector>

#include "linking/LoopAlongArcs.h"
#include "linking/VertexDetour.h"
#include "loops/LoopsOnMesh.h"
#include "mesh/Surface.h"
#include "reeb/ReebGraphElements.h"

namespace loomik {

/// Two disjoint closed polygons for a pair of vertical loops (j, k), j = k
/// included, whose linking number fills entry (j, k) of the linking matrix.
///
/// Loop j, the loop on mesh, runs along the offset ("obj") paths of its arcs.
/// Loop k, the basis loop, runs along the plain ("self") paths, which lie
/// beside the offset paths everywhere except at the critical vertices, where
/// all paths of the arcs meeting there end. At every critical vertex the two
/// loops share, the basis loop therefore takes a vertex detour (VertexDetour)
/// that passes the loop on mesh off the surface: outwards for a basis loop of
/// type 0, inwards for type 1.
///
/// An arc flagged straight lies far (in height) from the other loop, so its
/// inner points do not matter to the linking number: the loop on mesh draws
/// such an arc as its start point alone, the basis loop keeps only its start
/// point or detour.
///
/// Use: construct once; per pair SetStraightFlags, ResetLoopOnMesh +
/// ComputeLoopOnMeshPolygon (outLoopOnMesh), ResetBasisLoop +
/// ComputeBasisLoopPolygon (outBasisLoop). Both results are closed.
class NonOverlappingCycles {
 public:
  /// The mesh (with its triangle normals), the simplified arcs, and the paths
  /// of the arcs: the separated plain paths serve as self paths, the
  /// separated offset paths as obj paths. All are referenced, not copied.
  NonOverlappingCycles(const Surface& mesh, const std::vector<SimplifiedArc>& arcs,
                       const ArcPathsOnMesh& paths);

  Polygon outBasisLoop;   ///< result of ComputeBasisLoopPolygon
  Polygon outLoopOnMesh;  ///< result of ComputeLoopOnMeshPolygon
  /// One per point of outBasisLoop: its source among the self paths (the
  /// detours' points have none).
  std::vector<PointSource> outBasisLoopSources;
  /// One per point of outLoopOnMesh: its source among the obj paths.
  std::vector<PointSource> outLoopOnMeshSources;

  /// The straight flags of the loop on mesh and of the basis loop, one per
  /// arc position of each (referenced, not copied).
  void SetStraightFlags(const std::vector<bool>* inLoopOnMeshPtr, const std::vector<bool>* inBasisLoopPtr) {
    loopOnMeshStraight_ = inLoopOnMeshPtr;
    basisLoopStraight_ = inBasisLoopPtr;
  }
  /// Sets the loop on mesh and empties outLoopOnMesh.
  void ResetLoopOnMesh(const ReebLoop* loop) {
    loopOnMesh_ = loop;
    outLoopOnMesh.points.clear();
    outLoopOnMeshSources.clear();
  }
  /// Sets the basis loop and empties outBasisLoop.
  void ResetBasisLoop(const ReebLoop* loop) {
    basisLoop_ = loop;
    outBasisLoop.points.clear();
    outBasisLoopSources.clear();
  }

  /// Appends the loop on mesh to outLoopOnMesh, along the obj paths.
  void ComputeLoopOnMeshPolygon();

  /// Appends the basis loop to outBasisLoop, along the self paths, with a
  /// vertex detour at every node it shares with the loop on mesh (every node
  /// when both are the same loop). Throws FatalError as the detour does.
  void ComputeBasisLoopPolygon();

 private:
  /// The neighbour of node s on the arc at position t of loop, in the given
  /// paths, with its point type.
  PathNeighbour Neighbour(const ReebLoop& loop, int t, int s, const std::vector<Polygon>& paths,
                          const std::vector<std::vector<PointType>>& types) const;
  /// Appends the detour around node s of the basis loop at position t; the
  /// loop on mesh passes s between its positions q - 1 and q.
  void AppendDetour(double dir, int t, int s, int q);

  const Surface& mesh_;
  const std::vector<SimplifiedArc>& arcs_;
  const std::vector<Polygon>& selfPaths_;
  const std::vector<Polygon>& objPaths_;
  const std::vector<std::vector<PointType>>& selfTypes_;
  const std::vector<std::vector<PointType>>& objTypes_;
  VertexDetour detour_;

  const std::vector<bool>* loopOnMeshStraight_ = nullptr;
  const std::vector<bool>* basisLoopStraight_ = nullptr;
  const ReebLoop* basisLoop_ = nullptr;
  const ReebLoop* loopOnMesh_ = nullptr;
};

}  // namespace loomik
