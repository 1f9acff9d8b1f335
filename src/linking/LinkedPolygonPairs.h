#pragma once

#include <functional>

#include "loops/LoopsOnMesh.h"
#include "mesh/Surface.h"
#include "reeb/LoopBasis.h"

namespace loomik {

/// Two disjoint closed polygons whose linking number is entry (row, column)
/// of the linking matrix. Rows and columns 0 … g-1 stand for the vertical
/// loops, g … 2g-1 for the horizontal loops.
struct LinkedPolygonPair {
  int row;
  int column;
  const Polygon& first;
  const Polygon& second;
};

/// Builds the polygon pair of every entry of the linking matrix that can be
/// non-zero and hands each to visit, every row's columns in increasing order:
///
/// - vertical pairs (j, k), j = k included, whose height spans overlap:
///   loop j along the offset paths and loop k along the plain paths with
///   detours at their shared nodes, arcs far from the other loop straight;
/// - for horizontal loop i and each vertical loop p <= i whose height span
///   holds the level and that runs along the level arc or crosses the level
///   inside the level cycle: entry (p, g+i) with the level cycle pushed off
///   the surface at the common point, and entry (g+i, p) with the vertical
///   loop pushed there instead.
///
/// A horizontal loop is never paired with a later vertical loop, and two
/// horizontal loops never, so the matrix takes the triangular block shape
/// that its integer inversion needs. The polygons are valid during the call
/// only. Warnings go to console. Throws FatalError when the loops
/// on the mesh do not match the graph, and as the polygon builders do.
void ForEachLinkedPolygonPair(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                              const std::function<void(const LinkedPolygonPair&)>& visit, std::ostream& console);

}  // namespace loomik
