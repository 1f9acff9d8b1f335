/*
 * Measures a triangle mesh by its summed genus and its signed volume, and tells from a file name
 * alone whether its format can be written.
 */
#include "repair/RepairMesh.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "common/FatalError.h"
#include "mesh/BoundaryClosing.h"
#include "mesh/SurfaceCheck.h"
#include "mesh/SurfaceComponents.h"

namespace loomik {

int SurfaceGenus(const MeshArrays& arrays, const std::string& name) {
  Surface mesh;
  BuildMesh(arrays, name, 1.0f, mesh);
  CheckOrientedSurface(mesh, name);
  std::vector<BoundaryLoop> boundaries;
  CheckBoundaries(mesh, boundaries);
  const std::vector<int> genera = ComponentGenera(mesh, FindSurfaceComponents(mesh), boundaries);
  // Separate pieces add up: a torus beside a sphere gives 1 + 0 = 1.
  return std::accumulate(genera.begin(), genera.end(), 0);
}

double SignedVolume(const MeshArrays& mesh) {
  double sum = 0;
  for (const auto& t : mesh.triangles) {
    const auto& a = mesh.vertices[t[0]];
    const auto& b = mesh.vertices[t[1]];
    const auto& c = mesh.vertices[t[2]];
    // Six times the tetrahedron's signed volume, as a . (b x c): corners (1,0,0), (0,1,0), (0,0,1)
    // add 1, and swapping two of them adds -1.
    sum += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  return sum / 6;
}

bool WritableMeshExtension(const std::string& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos) return false;
  // The dot stays in the extension: "part.OBJ" gives ".OBJ", lowered to ".obj" next.
  std::string extension = fileName.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return extension == ".off" || extension == ".obj" || extension == ".ply" || extension == ".stl";
}

}  // namespace loomik
