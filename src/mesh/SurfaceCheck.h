#pragma once

#include <string>
#include <vector>

#include "mesh/Surface.h"

namespace loomik {

/// Checks that the mesh as read (its file triangles) is an oriented surface, possibly with
/// boundary: no triangle repeats a vertex, every edge lies in at most two
/// triangles, the triangles around every vertex form one fan, and the two
/// triangles of every interior edge run along it in opposite directions (so
/// a non-orientable surface never passes). Throws FatalError (status 5) at
/// the first violation, naming the edge or vertex by its file ids and the
/// rule it breaks. Edges are checked in id order, then vertices.
void CheckOrientedSurface(const Surface& mesh, const std::string& fileName);

}  // namespace loomik
