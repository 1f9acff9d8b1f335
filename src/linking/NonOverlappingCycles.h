#pragma once

#include <utility>
#include <vector>

#include "linking/LoopAlongArcs.h"
#include "linking/VertexDetour.h"
#include "loops/LoopsOnMesh.h"
#include "mesh/Surface.h"
#include "reeb/ReebGraphElements.h"

namespace loomik {

/// The two polygons of a pair of vertical loops as pieces: the loop on mesh
/// along the obj paths, the basis loop along the self paths.
struct VerticalLoopPieces {
  PiecedPolygon loopOnMesh;
  PiecedPolygon basisLoop;
};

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
/// Use: construct once with the paths all pairs share; Polygons returns the
/// two closed polygons of a pair.
class NonOverlappingCycles {
 public:
  /// The mesh (with its triangle normals), the simplified arcs, and the paths
  /// of the arcs: the separated plain paths serve as self paths, the
  /// separated offset paths as obj paths. All are referenced, not copied.
  NonOverlappingCycles(const Surface& mesh, const std::vector<SimplifiedArc>& arcs,
                       const ArcPathsOnMesh& paths);

  /// The polygons of loop on mesh loopOnMesh, along the obj paths, and of
  /// basis loop basisLoop, along the self paths with a vertex detour at
  /// every node it shares with the loop on mesh (every node when both are
  /// the same object), as pieces along their paths (PolygonOfPieces writes
  /// their points out). Throws FatalError as the detour does.
  VerticalLoopPieces Pieces(const ReebLoop& loopOnMesh, const ReebLoop& basisLoop) const;

  /// The loop on mesh along the obj paths (the first polygon of Pieces).
  PiecedPolygon LoopOnMeshPieces(const ReebLoop& loop) const;
  /// The basis loop along the self paths, with its detours at the nodes
  /// it shares with onMesh (the second polygon of Pieces).
  PiecedPolygon BasisLoopPieces(const ReebLoop& basis, const ReebLoop& onMesh) const;
  /// The points of the basis loop's detour around its node at position t,
  /// which the loop on mesh passes at its position q (between q - 1 and
  /// q): what BasisLoopPieces has there in place of the node.
  std::vector<Vector3> Detour(const ReebLoop& basis, int t, const ReebLoop& onMesh, int q) const;

 private:
  /// The neighbour of node s on the arc at position t of loop, in the given
  /// paths, with its point type.
  PathNeighbour Neighbour(const ReebLoop& loop, int t, int s, const std::vector<Polygon>& paths,
                          const std::vector<std::vector<PointType>>& types) const;
  /// Appends to out the detour around node s of the basis loop at position
  /// t; the loop on mesh passes s between its positions q - 1 and q.
  void AppendDetour(const ReebLoop& basis, const ReebLoop& onMesh, double dir, int t, int s, int q,
                    std::vector<Vector3>& out) const;

  const Surface& mesh_;
  const std::vector<SimplifiedArc>& arcs_;
  const std::vector<Polygon>& selfPaths_;
  const std::vector<Polygon>& objPaths_;
  const std::vector<std::vector<PointType>>& selfTypes_;
  const std::vector<std::vector<PointType>>& objTypes_;
  VertexDetour detour_;
};

}  // namespace loomik
