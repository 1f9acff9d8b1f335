#pragma once

// The generated surfaces of the whole-run benchmark: a torus (genus 1),
// plates with 3 and 8 holes at about 100k, 1M and 2M triangles, a plate of
// genus 100 at about 100k triangles, and two more surfaces of high genus: a
// chain of 100 fused tori (about 200k triangles) and a block of a gyroid's
// solid network (genus above 100), both triangulated by marching
// tetrahedra.

#include <map>
#include <string>

#include "BenchSupport.h"
#include "IsoSurface.h"
#include "support/GenusSurface.h"
#include "support/MeshGenerators.h"

namespace loomik::bench {

/// Sizes: 0 about 100k, 1 about 1M, 2 about 2M triangles.
constexpr int kSurfaceSizes = 3;
/// The genus of the high-genus plate (size 0 only).
constexpr int kHighGenus = 100;

/// The file name (without folder and extension) of a generated surface.
inline std::string SurfaceName(int genus, int size) {
  return "whole-run-g" + std::to_string(genus) + "-" + std::to_string(size);
}

/// OFF text of the surface of the given genus (1, 3, 8 or kHighGenus) and size.
inline std::string SurfaceOff(int genus, int size) {
  if (genus == 1) {
    const int grid[kSurfaceSizes][2] = {{250, 200}, {1000, 500}, {1000, 1000}};
    return testing::TorusOff(grid[size][0], grid[size][1]);
  }
  if (genus == kHighGenus) return testing::GenusPlateOff(genus, 7);  // about 100k triangles
  // About 104 c^2 triangles at genus 3 and 242 c^2 at genus 8.
  const int cells[2][kSurfaceSizes] = {{31, 98, 139}, {20, 64, 91}};
  return testing::GenusPlateOff(genus, cells[genus == 3 ? 0 : 1][size]);
}

/// The other surfaces of high genus, by name.
constexpr const char* kIsoSurfaces[] = {"chain", "gyroid"};

/// The file name of one of them.
inline std::string IsoSurfaceName(int which) { return std::string("whole-run-") + kIsoSurfaces[which]; }

/// OFF text of one of them (0 the chain, 1 the gyroid).
inline std::string IsoSurfaceOff(int which) {
  return IsoMeshOff(which == 0 ? TorusChain(kHighGenus, 0.2) : GyroidBlock({3, 3, 4}, 13));
}

/// The OFF file of a generated surface, written once per process.
inline std::string SurfaceFile(int genus, int size) {
  static std::map<std::pair<int, int>, std::string> files;
  std::string& path = files[{genus, size}];
  if (path.empty()) path = MeshFile(SurfaceName(genus, size), SurfaceOff(genus, size));
  return path;
}

/// The OFF file of one of the other surfaces of high genus, written once
/// per process.
inline std::string IsoSurfaceFile(int which) {
  static std::map<int, std::string> files;
  std::string& path = files[which];
  if (path.empty()) path = MeshFile(IsoSurfaceName(which), IsoSurfaceOff(which));
  return path;
}

}  // namespace loomik::bench
