#include "mesh/LoadData.h"

#include <ostream>

#include "common/FatalError.h"
#include "mesh/BoundaryClosing.h"

namespace loomik {

int GenusFromEulerCharacteristic(int chi, int boundaryLoops) {
  if (boundaryLoops == 0) return 1 - chi / 2;
  const int sum = chi + boundaryLoops;
  const int floorHalf = (sum >= 0) ? sum / 2 : -((-sum + 1) / 2);
  return 1 - floorHalf;
}

int LoadData(_SimpleMesh& mesh, std::vector<Vector3>& meshNormal, const std::string& mesh_file_name,
             std::vector<int>& tris, std::set<int>& extraVertices, int& orgTriangleSize,
             float fEnlargeFactor, std::ostream& console) {
  mesh.LoadMeshInOFFformat(meshNormal, mesh_file_name, tris, fEnlargeFactor, console);
  mesh.SetMeshNormalPtr(&meshNormal);
  orgTriangleSize = int(mesh.vecTriangle.size());

  const int chi = int(mesh.vecVertex.size()) + int(mesh.vecTriangle.size()) - int(mesh.vecEdge.size());
  std::vector<BoundaryLoop> meshBoundaries;
  const bool hasBoundary = CheckBoundaries(mesh, meshBoundaries);
  const int genus = GenusFromEulerCharacteristic(chi, int(meshBoundaries.size()));
  if (genus == 0) throw FatalError({"NOTHING IS COMPUTED : ", " ---- MESH HAS GENUS 0!"}, kExitGenusZero);

  if (hasBoundary) CloseHoles(mesh, meshBoundaries, meshNormal, tris, extraVertices);
  console << "Mesh has genus : " << genus << std::endl;
  return genus;
}

}  // namespace loomik
