#pragma once

// Small synthetic meshes for tests and benchmarks, produced as OFF text so
// that they go through the same reader as users' files.

#include <string>

namespace loomik::testing {

/// Torus around the z axis on an nu x nv grid (major radius R, minor radius
/// r): vertex nv*i + j sits at angle 2 pi i/nu around the axis and 2 pi j/nv
/// around the tube; each grid cell gives two triangles, oriented outwards.
std::string TorusOff(int nu, int nv, double R = 1.0, double r = 0.4);

/// Boundary of a tetrahedron, oriented outwards (a genus-0 surface).
std::string TetrahedronOff();

}  // namespace loomik::testing
