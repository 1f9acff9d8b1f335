/*
 * Feeds mesh files, or OFF text by way of a temporary file, through the program's own readers into
 * a Surface. The plain loaders stop at BuildMesh, while LoadData goes through SurfaceFromArrays
 * and also hands back the genus and the added vertices.
 */
#include "support/MeshFixtures.h"

#include <fstream>
#include <iostream>
#include <utility>

#include "mesh/HeightDirection.h"
#include "mesh/LoadData.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshFile.h"
#include "mesh/OffReader.h"
#include "support/TestSupport.h"

namespace loomik {

void LoadMeshInOFFformat(Surface& mesh, const std::string& fileName, float enlargeFactor, std::ostream& console) {
  console << "Reading input file <" << fileName << ">" << std::endl;
  std::size_t size = 0;
  // OpenMeshFile also fills in size, which the reader takes on the next line.
  std::ifstream in = OpenMeshFile(fileName, size);
  BuildMesh(ReadOffArrays(in, fileName, size, enlargeFactor, console), fileName, enlargeFactor, mesh);
}

void LoadMeshFile(Surface& mesh, const std::string& fileName, float enlargeFactor, std::ostream& console) {
  BuildMesh(ReadMeshFile(fileName, enlargeFactor, console), fileName, enlargeFactor, mesh);
}

int LoadData(Surface& mesh, const std::string& fileName, std::set<int>& extraVertices, int& fileTriangleCount,
             float enlargeFactor, std::ostream& console) {
  InputSurface input = SurfaceFromArrays(ReadMeshFile(fileName, enlargeFactor, console), fileName, enlargeFactor, console);
  // Tested before anything is moved out, so on a throw the caller's mesh and other outputs are
  // unchanged.
  if (input.genus == 0) throw GenusZeroError();
  mesh = std::move(input.mesh);
  extraVertices = std::move(input.extraVertices);
  fileTriangleCount = input.fileTriangleCount;
  return input.genus;
}

void RandomUniqueDirection(const Surface& mesh, Vector3& uniDirection, unsigned seed) {
  // A new generator for each call makes the result depend only on the mesh and the seed.
  SeededRandom random(seed);
  uniDirection = NextUniqueDirection(mesh, random);
}

}  // namespace loomik

namespace loomik::testing {

void ReadOffFile(const std::string& path, MeshData& out, float factor) { LoadMeshInOFFformat(out.mesh, path, factor); }

void ReadOffText(const std::string& text, MeshData& out, float factor) {
  // Has to stay in scope until the file has been read back.
  TempDir dir;
  WriteTextFile(dir / "mesh.off", text);
  ReadOffFile(dir / "mesh.off", out, factor);
}

std::string ExampleMesh(const std::string& name) { return std::string(LOOMIK_EXAMPLES_DIR) + "/" + name; }
std::string TestMesh(const std::string& name) { return std::string(LOOMIK_TEST_MESHES_DIR) + "/" + name; }

}  // namespace loomik::testing
