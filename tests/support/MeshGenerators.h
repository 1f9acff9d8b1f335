#pragma once

// Small synthetic meshes for tests and benchmarks, produced as OFF text so
// that they go through the same reader as users' files.

#include <string>
#include <vector>

namespace loomik::testing {

/// Torus around the z axis on an nu x nv grid (major radius R, minor radius
/// r): vertex nv*i + j sits at angle 2 pi i/nu around the axis and 2 pi j/nv
/// around the tube; each grid cell gives two triangles, oriented outwards.
/// With a pinch p the minor radius is r (1 + p cos(2 pi i/nu)): widest at
/// ring 0, narrowest halfway round.
std::string TorusOff(int nu, int nv, double R = 1.0, double r = 0.4, double pinch = 0);

/// Tube of radius r around a trefoil knot on an nu x nv grid: vertex nv*i + j
/// sits on ring i, at parameter 2 pi i/nu along the knot, at angle 2 pi j/nv
/// around it; triangles as in TorusOff. A knotted torus (genus 1).
std::string TrefoilTubeOff(int nu, int nv, double r = 0.3);

/// Boundary of a tetrahedron, oriented outwards (a genus-0 surface).
std::string TetrahedronOff();

/// One mesh of several components: the meshes given (OFF text in the form
/// the generators above write: header, counts, vertices, triangles), part k
/// moved by k * spacing along x (0 leaves the parts where they are, one
/// inside another), its vertex ids after those of the parts before it.
std::string SideBySideOff(const std::vector<std::string>& parts, double spacing = 3.0);

/// Surface of the box [-hx, hx] x [-hy, hy] x [-hz, hz], two triangles per
/// face, oriented outwards.
std::string BoxOff(double hx, double hy, double hz);

/// How a file's faces are reversed: the ids of (a, b, c) written backwards
/// as (c, b, a), or the first kept and the other two swapped, (a, c, b).
enum class Reversal { Backwards, KeepFirst };

/// The mesh (in the generators' form) with every face reversed.
std::string ReversedOff(const std::string& off, Reversal how = Reversal::Backwards);

/// The mesh with `unused` vertices that no triangle uses, half of them before
/// its own vertices (which move up by that many ids) and half after.
std::string WithUnusedVerticesOff(const std::string& off, int unused = 2);

}  // namespace loomik::testing
