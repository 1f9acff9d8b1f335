#pragma once

// Menger sponges for the benchmarks: a block of 3^level voxels per side with
// every voxel removed that sits in the middle third along two axes at some
// scale, and the surface of the union of the remaining voxels, each boundary
// square split into two triangles oriented outwards.

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace loomik::bench {

/// Whether voxel (x, y, z) of a sponge stays: no base-3 digit position holds
/// a 1 in two or more of its coordinates.
inline bool SpongeVoxelKept(int x, int y, int z) {
  for (; x > 0 || y > 0 || z > 0; x /= 3, y /= 3, z /= 3)
    if ((x % 3 == 1) + (y % 3 == 1) + (z % 3 == 1) >= 2) return false;
  return true;
}

/// OFF text of the sponge of the given level, one unit per voxel.
inline std::string MengerSpongeOff(int level) {
  int n = 1;
  for (int k = 0; k < level; ++k) n *= 3;
  const auto kept = [n](int x, int y, int z) {
    return x >= 0 && y >= 0 && z >= 0 && x < n && y < n && z < n && SpongeVoxelKept(x, y, z);
  };
  const int side = n + 1;
  std::vector<int> ids(std::size_t(side) * side * side, -1);
  std::vector<std::array<int, 3>> vertices;
  const auto id = [&](int x, int y, int z) {
    int& v = ids[(std::size_t(x) * side + y) * side + z];
    if (v < 0) {
      v = int(vertices.size());
      vertices.push_back({x, y, z});
    }
    return v;
  };
  std::vector<std::array<int, 3>> triangles;
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y)
      for (int z = 0; z < n; ++z) {
        if (!kept(x, y, z)) continue;
        for (int axis = 0; axis < 3; ++axis)
          for (const int step : {-1, 1}) {
            std::array<int, 3> o = {x, y, z};
            o[axis] += step;
            if (kept(o[0], o[1], o[2])) continue;
            // The square on the side of the voxel facing the empty one, its
            // corners counter-clockwise seen from there.
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            std::array<int, 3> c = {x, y, z};
            if (step > 0) c[axis] += 1;
            std::array<std::array<int, 3>, 4> corners = {c, c, c, c};
            corners[1][u] += 1;
            corners[2][u] += 1;
            corners[2][w] += 1;
            corners[3][w] += 1;
            if (step < 0) std::swap(corners[1], corners[3]);
            std::array<int, 4> v{};
            for (int k = 0; k < 4; ++k) v[k] = id(corners[k][0], corners[k][1], corners[k][2]);
            triangles.push_back({v[0], v[1], v[2]});
            triangles.push_back({v[0], v[2], v[3]});
          }
      }
  std::ostringstream off;
  off << "OFF\n" << vertices.size() << ' ' << triangles.size() << " 0\n";
  for (const auto& p : vertices) off << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
  for (const auto& t : triangles) off << "3 " << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';
  return off.str();
}

}  // namespace loomik::bench
