#pragma once

#include <vector>

#include "common/Console.h"
#include "mesh/Surface.h"
#include "shortening/Annotation.h"

namespace loomik {

/// Gives every mesh edge a Z2 homology annotation by the tree-cotree method:
/// r bits per edge (2g on a closed surface of genus g; on a surface with b
/// boundary cycles, 2g + b - 1), such that a closed walk bounds exactly when
/// the exclusive or of its edges' annotations is zero. The half-edges follow
/// the surface's oriented triangles. Returns one annotation per mesh edge id. Prints "Time for computing edge annotation : " on console
/// and the processor time taken. Throws FatalError: status 5 when the
/// triangles do not form an oriented manifold surface, status 9 when the
/// surface has an edge that the mesh does not.
std::vector<Annotation> ComputeAnnotation(const Surface& mesh, std::ostream& console = NullConsole());

}  // namespace loomik
