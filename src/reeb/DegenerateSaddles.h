#pragma once

// Degenerate saddles of the height function and their split into simple ones.
//
// Going once round the link of a vertex (its neighbours in the cyclic order of
// the triangles around it), the neighbours alternate between runs below and
// runs above the vertex in the height order. A regular vertex has 2 changes,
// a minimum or maximum none, a simple saddle 4. A vertex with 2k changes,
// k >= 3, is a degenerate saddle: the Reeb graph would get a node with two or
// more arcs on both sides, or three on one. Such a vertex is split on a copy
// of the mesh into a simple saddle and a (k-1)-fold one, until no vertex has
// more than 4 changes; contracting the added edges gives the input surface
// back, so loops found on the copy map to loops of the same class on the input.

#include <vector>

#include "mesh/Surface.h"
#include "mesh/Vector3.h"

namespace loomik {

/// Per vertex, how often the neighbours change between below and above it
/// going once round its link, on a closed surface along its oriented
/// triangles. Vertices on no triangle get 0.
std::vector<int> LinkSignChanges(const Surface& surface, const std::vector<double>& heights);

/// The mesh with its degenerate saddles split: the input vertices keep their
/// ids and positions, every added vertex is appended with the id of the input
/// vertex it was split from.
struct SaddleSplit {
  std::vector<MeshVertex> addedVertices;  ///< positions only
  std::vector<int> addedOrigin;                  ///< input vertex of each added vertex
  std::vector<int> orientTriangles;              ///< the input triangles (some moved to added vertices), then the new ones; empty when nothing was split
  int splitVertices = 0;                         ///< input vertices that were degenerate saddles
};

/// Splits every vertex with more than 4 sign changes (heights along the unit
/// `direction`): a vertex v with lower runs L1 .. Lk keeps the triangles from
/// the last vertex ua of L1 round to the first vertex ub of L2 and becomes a
/// simple saddle; a new vertex w, placed a little above v along the direction,
/// takes the other triangles, and (v, ub, w), (v, w, ua) close the gap. w sees
/// L1, v and L2 as one lower run, so it has 2(k-1) changes; it is split again
/// while that is more than 4. The result is empty when there was nothing to
/// split. Throws FatalError (status 6) when the heights of the added vertices
/// do not let the splits go on.
SaddleSplit SplitDegenerateSaddles(const Surface& mesh, const Vector3& direction, const std::vector<double>& heights);

/// A split surface, built from scratch (its triangles as the split left them
/// serve as both its file and its oriented ones), and where its vertices
/// come from.
class SplitSurface {
 public:
  SplitSurface(const Surface& input, const SaddleSplit& split);

  Surface mesh;
  std::vector<int> origin;  ///< per vertex of mesh, the input vertex it stands for

  /// The closed walk `walk` (edge ids of mesh, in travel order) on the input
  /// mesh: every vertex replaced by its origin, the edges between two vertices
  /// of one origin dropped. Throws FatalError (status 6) when an edge has no
  /// input edge.
  std::vector<int> WalkOnInput(const std::vector<int>& walk, const Surface& input) const;
};

}  // namespace loomik
