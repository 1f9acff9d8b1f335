#pragma once

#include <string>
#include <utility>
#include <vector>

#include "mesh/Surface.h"

namespace loomik {

/// The file triangles of a closed oriented surface, every connected
/// component turned so that its faces point away from the solid, and every
/// triangle rotated to start at its smallest vertex id.
///
/// The solid is the region the surface encloses an odd number of times: a
/// component that no other encloses faces the side of positive enclosed
/// volume, a component inside one other (the wall of a cavity) faces into
/// the cavity, and so on by the parity of the enclosing components. The
/// result depends only on the geometry and on each triangle's cyclic order
/// up to reversal, so a file and the same file with its faces reversed (in
/// any rotation) give the same list.
///
/// Throws FatalError (status 5, naming fileName) when a component encloses
/// no volume that tells its sides apart: one of at most 1e-9 of the volume
/// of its bounding box.
std::vector<int> TrianglesAwayFromSolid(const Surface& mesh, const std::string& fileName);

/// For each pair (outer, inner) of components of a closed surface, whether
/// outer encloses inner: whether the first vertex of inner (in id order) not
/// on outer lies on outer's bounded side, by CGAL's exact side test. Vertex v
/// belongs to component componentOfVertex[v] (-1 for none), triangle t of
/// `tris` to componentOfTriangle[t].
std::vector<bool> Encloses(const Surface& mesh, const std::vector<int>& tris, const std::vector<int>& componentOfVertex,
                           const std::vector<int>& componentOfTriangle, const std::vector<std::pair<int, int>>& pairs);

}  // namespace loomik
