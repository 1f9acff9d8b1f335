#pragma once

// A table of closed surfaces of known genus, for parameterised tests.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/GenusSurface.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"

namespace loomik::testing {

/// A closed, oriented surface of known genus, loaded on demand.
struct ClosedSurface {
  const char* name;
  std::function<void(MeshData&)> load;
  int genus;
  int components = 1;      ///< connected components of its triangles
  int unusedVertices = 0;  ///< vertices that no triangle uses
};

/// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const ClosedSurface& c, std::ostream* os) { *os << c.name; }

/// Generated and bundled surfaces of genus 0 to 3, small to mid-sized, some
/// of several components or with unused vertices.
inline std::vector<ClosedSurface> ClosedSurfaces() {
  auto text = [](std::string off) { return [off](MeshData& d) { ReadOffText(off, d); }; };
  auto file = [](std::string path) { return [path](MeshData& d) { ReadOffFile(path, d); }; };
  return {
      {"tetrahedron", text(TetrahedronOff()), 0},
      {"box", text(GenusPlateOff(0, 3)), 0},
      {"torus_grid", text(TorusOff(24, 16)), 1},
      {"torus_2k", file(ExampleMesh("torus_2k.off")), 1},
      {"pipe", file(TestMesh("pipe.off")), 1},
      {"plate_genus1", text(GenusPlateOff(1, 4)), 1},
      {"eight", file(ExampleMesh("eight.off")), 2},
      {"plate_genus2", text(GenusPlateOff(2, 3)), 2},
      {"genus3", file(TestMesh("genus3.off")), 3},
      {"helmet", file(TestMesh("helmet.off")), 3},
      {"plate_genus3", text(GenusPlateOff(3, 3)), 3},
      // Several components, and vertices that no triangle uses.
      {"two_tori", text(SideBySideOff({TorusOff(24, 16), TorusOff(24, 16)})), 2, 2},
      {"torus_and_sphere", text(SideBySideOff({TetrahedronOff(), TorusOff(24, 16)})), 1, 2},
      {"torus_with_unused_vertices", text(WithUnusedVerticesOff(TorusOff(24, 16), 2)), 1, 1, 2},
  };
}

}  // namespace loomik::testing
