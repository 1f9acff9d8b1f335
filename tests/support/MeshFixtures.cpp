#include "support/MeshFixtures.h"

#include <iostream>

#include "support/TestSupport.h"

namespace loomik::testing {

void ReadOffFile(const std::string& path, MeshData& out, float factor) {
  out.mesh.LoadMeshInOFFformat(out.normals, path, out.orient, factor);
  out.mesh.SetMeshNormalPtr(&out.normals);
}

void ReadOffText(const std::string& text, MeshData& out, float factor) {
  TempDir dir;
  WriteTextFile(dir / "mesh.off", text);
  ReadOffFile(dir / "mesh.off", out, factor);
}

std::string ExampleMesh(const std::string& name) { return std::string(LOOMIK_EXAMPLES_DIR) + "/" + name; }
std::string TestMesh(const std::string& name) { return std::string(LOOMIK_TEST_MESHES_DIR) + "/" + name; }

std::vector<double> HeightsAlong(const _SimpleMesh& mesh, const Vector3& d) {
  std::vector<double> heights;
  heights.reserve(mesh.vecVertex.size());
  for (const _SimpleMeshVertex& v : mesh.vecVertex)
    heights.push_back((double(v.x) * d[0] + double(v.y) * d[1]) + double(v.z) * d[2]);
  return heights;
}

}  // namespace loomik::testing
