#include "support/MeshFixtures.h"

#include <iostream>

#include "support/TestSupport.h"

namespace loomik::testing {

void ReadOffFile(const std::string& path, MeshData& out, float factor) { out.mesh.LoadMeshInOFFformat(path, factor); }

void ReadOffText(const std::string& text, MeshData& out, float factor) {
  TempDir dir;
  WriteTextFile(dir / "mesh.off", text);
  ReadOffFile(dir / "mesh.off", out, factor);
}

std::string ExampleMesh(const std::string& name) { return std::string(LOOMIK_EXAMPLES_DIR) + "/" + name; }
std::string TestMesh(const std::string& name) { return std::string(LOOMIK_TEST_MESHES_DIR) + "/" + name; }

}  // namespace loomik::testing
