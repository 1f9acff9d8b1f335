/*
 * Builds a flat plate with square holes in a row as OFF text, one hole per unit of genus. The
 * plate is a grid of cells; each solid cell adds a top and a bottom quad, plus walls where it
 * borders empty space. Corners go through one shared id table, so neighbouring quads reuse
 * vertices and the surface closes.
 */
#include "support/GenusSurface.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace loomik::testing {

std::string GenusPlateOff(int genus, int cellsPerBlock) {
  const int s = std::max(1, cellsPerBlock);
  // Genus 1 with one cell per block gives a 3 by 3 grid with the middle cell empty: 32 vertices
  // and 64 triangles.
  const int nx = (2 * genus + 1) * s, ny = 3 * s, layers = std::max(1, s / 2);
  auto solid = [&](int i, int j) {
    // Negative indices must be rejected before dividing, since -1 / s rounds to 0 for s above 1
    // and would count as solid.
    if (i < 0 || j < 0 || i >= nx || j >= ny) return false;
    return !((i / s) % 2 == 1 && j / s == 1);
  };

  // Vertices are numbered in order of first use by a triangle.
  std::unordered_map<std::int64_t, int> ids;
  std::vector<std::array<int, 3>> points, faces;
  auto vertex = [&](int i, int j, int k) {
    // i is at most nx and j at most ny, so each grid point gets a distinct key.
    const std::int64_t key = (std::int64_t(k) * (ny + 1) + j) * (nx + 1) + i;
    const auto [it, added] = ids.emplace(key, int(points.size()));
    if (added) points.push_back({i, j, k});
    return it->second;
  };
  auto quad = [&](int a, int b, int c, int d) {
    faces.push_back({a, b, c});
    faces.push_back({a, c, d});
  };

  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      if (!solid(i, j)) continue;
      quad(vertex(i, j, layers), vertex(i + 1, j, layers), vertex(i + 1, j + 1, layers),
           vertex(i, j + 1, layers));
      // The corners run in the opposite order to the top quad, so this face points down.
      quad(vertex(i, j, 0), vertex(i, j + 1, 0), vertex(i + 1, j + 1, 0), vertex(i + 1, j, 0));
      // The cell's sides counter-clockwise seen from above (solid on the left);
      // a side facing empty space gets a wall facing outwards.
      const int corner[5][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}, {i, j}};
      const int beyond[4][2] = {{i, j - 1}, {i + 1, j}, {i, j + 1}, {i - 1, j}};
      for (int side = 0; side < 4; ++side) {
        if (solid(beyond[side][0], beyond[side][1])) continue;
        const int* p = corner[side];
        const int* q = corner[side + 1];
        for (int k = 0; k < layers; ++k)
          quad(vertex(p[0], p[1], k), vertex(q[0], q[1], k), vertex(q[0], q[1], k + 1),
               vertex(p[0], p[1], k + 1));
      }
    }
  }

  std::string text = "OFF\n" + std::to_string(points.size()) + " " + std::to_string(faces.size()) + " 0\n";
  char line[96];
  for (const auto& p : points) {
    // Dividing by s keeps each block one unit wide, so cellsPerBlock refines the mesh without
    // widening the plate.
    std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", double(p[0]) / s, double(p[1]) / s,
                  double(p[2]) / s);
    text += line;
  }
  for (const auto& f : faces) {
    std::snprintf(line, sizeof line, "3 %d %d %d\n", f[0], f[1], f[2]);
    text += line;
  }
  return text;
}

}  // namespace loomik::testing
