#include "repair/RepairMesh.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "common/FatalError.h"
#include "mesh/BoundaryClosing.h"
#include "mesh/MeshBuilder.h"
#include "mesh/MeshFile.h"
#include "mesh/SurfaceCheck.h"
#include "mesh/SurfaceComponents.h"

namespace loomik {

RepairMesh ReadRepairMesh(const std::string& fileName) {
  _SimpleMesh mesh;
  std::vector<Vector3> normals;
  std::vector<int> tris;
  LoadMeshFile(mesh, normals, fileName, tris, 1.0f);
  RepairMesh arrays;
  arrays.points.reserve(mesh.vecVertex.size());
  for (const _SimpleMeshVertex& v : mesh.vecVertex) arrays.points.push_back({v.x, v.y, v.z});
  arrays.triangles.reserve(tris.size() / 3);
  for (std::size_t k = 0; k + 2 < tris.size(); k += 3) arrays.triangles.push_back({tris[k], tris[k + 1], tris[k + 2]});
  return arrays;
}

int SurfaceGenus(const RepairMesh& arrays, const std::string& name) {
  _SimpleMesh mesh;
  std::vector<Vector3> normals;
  std::vector<int> tris;
  MeshBuilder builder(mesh, normals, tris, 1.0f);
  builder.Reserve(arrays.points.size(), arrays.triangles.size());
  for (const auto& p : arrays.points) builder.AddVertex(float(p[0]), float(p[1]), float(p[2]));
  for (const auto& t : arrays.triangles) {
    const long ids[3] = {t[0], t[1], t[2]};
    const std::string problem = builder.PolygonProblem(ids, 3);
    if (!problem.empty()) throw FatalError({"ERROR: " + name + ": " + problem}, kExitBadMesh);
    builder.AddPolygon(ids, 3);
  }
  builder.Finish();
  CheckOrientedSurface(mesh, tris, name);
  std::vector<BoundaryLoop> boundaries;
  CheckBoundaries(mesh, boundaries);
  const std::vector<int> genera = ComponentGenera(mesh, FindSurfaceComponents(mesh), boundaries);
  return std::accumulate(genera.begin(), genera.end(), 0);
}

double SignedVolume(const RepairMesh& mesh) {
  double sum = 0;
  for (const auto& t : mesh.triangles) {
    const auto& a = mesh.points[t[0]];
    const auto& b = mesh.points[t[1]];
    const auto& c = mesh.points[t[2]];
    sum += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  return sum / 6;
}

bool WritableMeshExtension(const std::string& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string extension = fileName.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return extension == ".off" || extension == ".obj" || extension == ".ply" || extension == ".stl";
}

}  // namespace loomik
