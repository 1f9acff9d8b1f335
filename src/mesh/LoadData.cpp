/*
 * Turns plain arrays into a checked surface and works out its genus. The mesh is built and its
 * orientation checked first; boundary loops and components are found next, since the genus of each
 * component is computed from both. A total of zero ends the work there, otherwise open boundaries
 * are closed and the genus is printed.
 */
#include "mesh/LoadData.h"

#include <numeric>
#include <ostream>

#include "common/FatalError.h"
#include "mesh/BoundaryClosing.h"
#include "mesh/MeshFile.h"
#include "mesh/SurfaceCheck.h"
#include "mesh/SurfaceComponents.h"

namespace loomik {

int GenusFromEulerCharacteristic(int chi, int boundaryLoops) {
  if (boundaryLoops == 0) return 1 - chi / 2;
  const int sum = chi + boundaryLoops;
  // Rounds down for negative sums too, where plain integer division would round towards zero: a
  // sum of -3 gives -2, hence genus 3.
  const int floorHalf = (sum >= 0) ? sum / 2 : -((-sum + 1) / 2);
  return 1 - floorHalf;
}

InputSurface SurfaceFromArrays(const MeshArrays& arrays, const std::string& source, float enlargeFactor,
                               std::ostream& console) {
  InputSurface input;
  Surface& mesh = input.mesh;
  BuildMesh(arrays, source, enlargeFactor, mesh);
  // Taken before CloseHoles, which adds triangles to the same mesh.
  input.fileTriangleCount = int(mesh.triangles.size());
  CheckOrientedSurface(mesh, source);

  std::vector<BoundaryLoop> meshBoundaries;
  const bool hasBoundary = CheckBoundaries(mesh, meshBoundaries);
  const std::vector<int> genera = ComponentGenera(mesh, FindSurfaceComponents(mesh), meshBoundaries);
  const int genus = std::accumulate(genera.begin(), genera.end(), 0);
  if (genus == 0) return input;

  input.genus = genus;
  if (hasBoundary) CloseHoles(mesh, meshBoundaries, input.extraVertices);
  console << "Mesh has genus : " << genus << std::endl;
  if (genera.size() > 1) {
    console << "Genus of each of the " << genera.size() << " components :";
    for (std::size_t c = 0; c < genera.size(); ++c) console << (c == 0 ? " " : ", ") << genera[c];
    console << std::endl;
  }
  return input;
}

FatalError GenusZeroError() {
  return FatalError({"NOTHING IS COMPUTED : ", " ---- MESH HAS GENUS 0!"}, kExitGenusZero);
}

}  // namespace loomik
