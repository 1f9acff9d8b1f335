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

/// The input surface and what building it found.
struct InputSurface {
  /// The surface in the arrays' orientation, every hole closed with a cone.
  Surface mesh;
  std::set<int> extraVertices;  ///< vertices added by hole closing
  int fileTriangleCount = 0;    ///< triangles given, before hole closing
  int genus = 0;                ///< summed over the connected components
};

/// Builds the surface from arrays (`source` names them in messages), checks
/// that it is an oriented surface, reports the genus ("Mesh has genus : g",
/// the sum over the connected components, and one more line with the genus
/// of each when there are several) on console and closes every hole with a
/// cone. Vertices that no triangle uses keep their ids and count in no
/// component. A genus-0 surface comes back at once, unreported and its holes
/// open. Throws FatalError on unusable arrays, a mesh that is not an oriented
/// surface and an untraceable boundary.
InputSurface SurfaceFromArrays(const MeshArrays& arrays, const std::string& source, float enlargeFactor,
                               std::ostream& console = NullConsole());

/// The error of a genus-0 surface (status 1: nothing to compute).
FatalError GenusZeroError();

}  // namespace loomik
