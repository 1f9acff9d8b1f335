#pragma once

#include <set>
#include <string>
#include <vector>

#include "common/Console.h"
#include "common/FatalError.h"
#include "mesh/MeshArrays.h"
#include "mesh/Surface.h"

namespace loomik {

/// Genus of a surface from its Euler characteristic and its number of
/// boundary loops.
int GenusFromEulerCharacteristic(int chi, int boundaryLoops);

/// Builds the empty mesh from arrays (`source` names them in messages),
/// checks that it is an oriented surface, reports the genus ("Mesh has genus :
/// g", the sum over the connected components, and one more line with the
/// genus of each when there are several) on console and closes every hole
/// with a cone. Vertices that no triangle uses keep their ids and count in no
/// component. Fills the surface (in the arrays' orientation), the added
/// vertices and the number of triangles given; returns the genus.
/// A genus-0 surface returns 0 at once, unreported and its holes open.
/// Throws FatalError on unusable arrays, a mesh that is not an oriented
/// surface and an untraceable boundary.
int SurfaceFromArrays(const MeshArrays& arrays, const std::string& source, Surface& mesh,
                      std::set<int>& extraVertices, int& orgTriangleSize, float enlargeFactor,
                      std::ostream& console = NullConsole());

/// The error of a genus-0 surface (status 1: nothing to compute).
FatalError GenusZeroError();

/// Reads the mesh file (any format ReadMeshFile reads) and builds the
/// surface from it as SurfaceFromArrays does; returns the genus. Throws
/// FatalError as both do, and GenusZeroError's for a genus-0 surface.
int LoadData(Surface& mesh, const std::string& mesh_file_name, std::set<int>& extraVertices, int& orgTriangleSize,
             float enlargeFactor, std::ostream& console = NullConsole());

}  // namespace loomik
