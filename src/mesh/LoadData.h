#pragma once

#include <set>
#include <string>
#include <vector>

#include "common/Console.h"
#include "mesh/Surface.h"

namespace loomik {

/// Genus of a surface from its Euler characteristic and its number of
/// boundary loops.
int GenusFromEulerCharacteristic(int chi, int boundaryLoops);

/// Reads the mesh file (any format LoadMeshFile reads), checks that it is an
/// oriented surface, reports the genus ("Mesh has genus : g", the sum over
/// the connected components, and one more line with the genus of each when
/// there are several) on console and closes every hole with a cone. Vertices
/// that no triangle uses keep their ids and count in no component. Fills the
/// surface (in the file's orientation), the added vertices and the number of
/// triangles read; returns the genus. Throws FatalError on
/// unreadable input, a mesh that is not an oriented surface, an untraceable
/// boundary, and a genus-0 surface (status 1: nothing to compute).
int LoadData(Surface& mesh, const std::string& mesh_file_name, std::set<int>& extraVertices, int& orgTriangleSize,
             float fEnlargeFactor, std::ostream& console = NullConsole());

}  // namespace loomik
