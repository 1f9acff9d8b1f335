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
  const int floorHalf = (sum >= 0) ? sum / 2 : -((-sum + 1) / 2);
  return 1 - floorHalf;
}

int SurfaceFromArrays(const MeshArrays& arrays, const std::string& source, Surface& mesh,
                      std::set<int>& extraVertices, int& orgTriangleSize, float enlargeFactor,
                      std::ostream& console) {
  BuildMesh(arrays, source, enlargeFactor, mesh);
  orgTriangleSize = int(mesh.triangles.size());
  CheckOrientedSurface(mesh, source);

  std::vector<BoundaryLoop> meshBoundaries;
  const bool hasBoundary = CheckBoundaries(mesh, meshBoundaries);
  const std::vector<int> genera = ComponentGenera(mesh, FindSurfaceComponents(mesh), meshBoundaries);
  const int genus = std::accumulate(genera.begin(), genera.end(), 0);
  if (genus == 0) return 0;

  if (hasBoundary) CloseHoles(mesh, meshBoundaries, extraVertices);
  console << "Mesh has genus : " << genus << std::endl;
  if (genera.size() > 1) {
    console << "Genus of each of the " << genera.size() << " components :";
    for (std::size_t c = 0; c < genera.size(); ++c) console << (c == 0 ? " " : ", ") << genera[c];
    console << std::endl;
  }
  return genus;
}

FatalError GenusZeroError() {
  return FatalError({"NOTHING IS COMPUTED : ", " ---- MESH HAS GENUS 0!"}, kExitGenusZero);
}

int LoadData(Surface& mesh, const std::string& mesh_file_name, std::set<int>& extraVertices, int& orgTriangleSize,
             float enlargeFactor, std::ostream& console) {
  const MeshArrays arrays = ReadMeshFile(mesh_file_name, enlargeFactor, console);
  const int genus =
      SurfaceFromArrays(arrays, mesh_file_name, mesh, extraVertices, orgTriangleSize, enlargeFactor, console);
  if (genus == 0) throw GenusZeroError();
  return genus;
}

}  // namespace loomik
