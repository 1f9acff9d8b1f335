#pragma once

// Closed surfaces of high genus for the benchmarks, as level sets of a
// function sampled on a grid and triangulated by marching tetrahedra: every
// grid cube is split into six tetrahedra around its main diagonal (the same
// split in every cube, so the triangles of neighbouring cubes meet edge to
// edge), and each tetrahedron whose corners change sign gets one or two
// triangles with their corners on its edges. The solid is where the function
// is negative; triangles face outwards; only the largest connected piece is
// kept.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

namespace loomik::bench {

/// A triangle mesh with its genus (from its Euler characteristic).
struct IsoMesh {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<int, 3>> triangles;
  int genus = 0;
};

/// The surface f = 0 on the grid of n[0] x n[1] x n[2] cubes of side h from
/// `origin`. The function must be positive on the grid's outer points.
inline IsoMesh MarchingTetrahedra(const std::function<double(double, double, double)>& f,
                                  std::array<double, 3> origin, std::array<int, 3> n, double h) {
  const int px = n[0] + 1, py = n[1] + 1, pz = n[2] + 1;
  auto pointId = [&](int i, int j, int k) { return (std::int64_t(k) * py + j) * px + i; };
  std::vector<double> value(std::size_t(px) * std::size_t(py) * std::size_t(pz));
  for (int k = 0; k < pz; ++k)
    for (int j = 0; j < py; ++j)
      for (int i = 0; i < px; ++i) {
        double v = f(origin[0] + i * h, origin[1] + j * h, origin[2] + k * h);
        if (v == 0) v = 1e-12;  // no grid point on the surface
        value[std::size_t(pointId(i, j, k))] = v;
      }
  auto position = [&](std::int64_t id) {
    const std::int64_t i = id % px, j = (id / px) % py, k = id / (std::int64_t(px) * py);
    return std::array<double, 3>{origin[0] + double(i) * h, origin[1] + double(j) * h, origin[2] + double(k) * h};
  };

  IsoMesh mesh;
  // One vertex per grid edge that crosses the level, shared by the cubes
  // around it; kept off the grid points so that no triangle degenerates.
  std::unordered_map<std::int64_t, int> edgeVertex;
  const std::int64_t pointCount = std::int64_t(value.size());
  auto vertexOn = [&](std::int64_t a, std::int64_t b) {
    if (a > b) std::swap(a, b);
    const auto [it, added] = edgeVertex.emplace(a * pointCount + b, int(mesh.points.size()));
    if (added) {
      const double va = value[std::size_t(a)], vb = value[std::size_t(b)];
      const double t = std::clamp(va / (va - vb), 0.02, 0.98);
      const auto pa = position(a), pb = position(b);
      mesh.points.push_back({pa[0] + t * (pb[0] - pa[0]), pa[1] + t * (pb[1] - pa[1]), pa[2] + t * (pb[2] - pa[2])});
    }
    return it->second;
  };
  // Orders the triangle so that its normal points from the inside corner
  // `in` towards the outside.
  auto emit = [&](int a, int b, int c, std::int64_t in, std::int64_t out) {
    const auto &p = mesh.points[std::size_t(a)], &q = mesh.points[std::size_t(b)], &r = mesh.points[std::size_t(c)];
    const std::array<double, 3> u{q[0] - p[0], q[1] - p[1], q[2] - p[2]}, v{r[0] - p[0], r[1] - p[1], r[2] - p[2]};
    const std::array<double, 3> normal{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const auto pi = position(in), po = position(out);
    const double dot = normal[0] * (po[0] - pi[0]) + normal[1] * (po[1] - pi[1]) + normal[2] * (po[2] - pi[2]);
    if (dot >= 0)
      mesh.triangles.push_back({a, b, c});
    else
      mesh.triangles.push_back({a, c, b});
  };

  // The six tetrahedra of a cube: corner 0 to corner 7 along the diagonal
  // and one path of three unit steps each.
  const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  const int tets[6][4] = {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7}, {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7}};
  for (int k = 0; k < n[2]; ++k)
    for (int j = 0; j < n[1]; ++j)
      for (int i = 0; i < n[0]; ++i)
        for (const auto& tet : tets) {
          std::array<std::int64_t, 4> id{};
          std::vector<int> inside, outside;
          for (int c = 0; c < 4; ++c) {
            const int* d = corner[tet[c]];
            id[std::size_t(c)] = pointId(i + d[0], j + d[1], k + d[2]);
            (value[std::size_t(id[std::size_t(c)])] < 0 ? inside : outside).push_back(c);
          }
          if (inside.empty() || outside.empty()) continue;
          auto at = [&](int c) { return id[std::size_t(c)]; };
          if (inside.size() == 1 || outside.size() == 1) {
            const bool oneIn = inside.size() == 1;
            const int lone = oneIn ? inside[0] : outside[0];
            const std::vector<int>& rest = oneIn ? outside : inside;
            const int a = vertexOn(at(lone), at(rest[0])), b = vertexOn(at(lone), at(rest[1])),
                      c = vertexOn(at(lone), at(rest[2]));
            emit(a, b, c, at(oneIn ? lone : rest[0]), at(oneIn ? rest[0] : lone));
          } else {
            // Two inside, two outside: a quadrilateral across the four
            // crossing edges, in cyclic order.
            const int i0 = inside[0], i1 = inside[1], o0 = outside[0], o1 = outside[1];
            const int a = vertexOn(at(i0), at(o0)), b = vertexOn(at(i0), at(o1)), c = vertexOn(at(i1), at(o1)),
                      d = vertexOn(at(i1), at(o0));
            emit(a, b, c, at(i0), at(o0));
            emit(a, c, d, at(i0), at(o0));
          }
        }

  // The largest connected piece, by triangles sharing a vertex.
  std::vector<int> root(mesh.points.size());
  std::iota(root.begin(), root.end(), 0);
  std::function<int(int)> find = [&](int x) {
    while (root[std::size_t(x)] != x) x = root[std::size_t(x)] = root[std::size_t(root[std::size_t(x)])];
    return x;
  };
  for (const auto& t : mesh.triangles) {
    root[std::size_t(find(t[1]))] = find(t[0]);
    root[std::size_t(find(t[2]))] = find(t[0]);
  }
  std::unordered_map<int, int> size;
  for (const auto& t : mesh.triangles) ++size[find(t[0])];
  int largest = -1;
  for (const auto& [r, count] : size)
    if (largest < 0 || count > size[largest] || (count == size[largest] && r < largest)) largest = r;
  std::vector<int> newId(mesh.points.size(), -1);
  IsoMesh kept;
  for (const auto& t : mesh.triangles) {
    if (find(t[0]) != largest) continue;
    std::array<int, 3> nt{};
    for (int c = 0; c < 3; ++c) {
      int& id = newId[std::size_t(t[std::size_t(c)])];
      if (id < 0) {
        id = int(kept.points.size());
        kept.points.push_back(mesh.points[std::size_t(t[std::size_t(c)])]);
      }
      nt[std::size_t(c)] = id;
    }
    kept.triangles.push_back(nt);
  }
  // Every edge is in two triangles: E = 3 F / 2, and V - E + F = 2 - 2 g.
  const std::int64_t euler = std::int64_t(kept.points.size()) - std::int64_t(kept.triangles.size()) / 2;
  kept.genus = int((2 - euler) / 2);
  return kept;
}

/// OFF text of a mesh.
inline std::string IsoMeshOff(const IsoMesh& mesh) {
  std::string text =
      "OFF\n" + std::to_string(mesh.points.size()) + " " + std::to_string(mesh.triangles.size()) + " 0\n";
  char line[96];
  for (const auto& p : mesh.points) {
    std::snprintf(line, sizeof line, "%.7g %.7g %.7g\n", p[0], p[1], p[2]);
    text += line;
  }
  for (const auto& t : mesh.triangles) {
    std::snprintf(line, sizeof line, "3 %d %d %d\n", t[0], t[1], t[2]);
    text += line;
  }
  return text;
}

/// A chain of `count` solid tori along the x axis, each fused with the next
/// (genus `count`); `h` is the grid spacing.
inline IsoMesh TorusChain(int count, double h) {
  const double R = 1.0, r = 0.35, spacing = 1.75;
  auto f = [=](double x, double y, double z) {
    const int nearest = std::clamp(int(std::lround(x / spacing)), 0, count - 1);
    double best = 1e9;
    for (int t = std::max(0, nearest - 1); t <= std::min(count - 1, nearest + 1); ++t) {
      const double dx = x - t * spacing, ring = std::sqrt(dx * dx + y * y) - R;
      best = std::min(best, std::sqrt(ring * ring + z * z) - r);
    }
    return best;
  };
  const double margin = 2 * h;
  const std::array<double, 3> origin{-R - r - margin, -R - r - margin, -r - margin};
  const std::array<int, 3> n{int(std::ceil(((count - 1) * spacing + 2 * (R + r + margin)) / h)),
                             int(std::ceil(2 * (R + r + margin) / h)), int(std::ceil(2 * (r + margin) / h))};
  return MarchingTetrahedra(f, origin, n, h);
}

/// The solid network of a gyroid, sin x cos y + sin y cos z + sin z cos x
/// below `level`, in a box of periods[0] x periods[1] x periods[2] periods;
/// `cells` grid cubes per period.
inline IsoMesh GyroidBlock(std::array<int, 3> periods, int cells, double level = 0.3) {
  const double pi = std::acos(-1.0), h = 2 * pi / cells;
  const std::array<double, 3> side{2 * pi * periods[0], 2 * pi * periods[1], 2 * pi * periods[2]};
  auto f = [=](double x, double y, double z) {
    const double g = std::sin(x) * std::cos(y) + std::sin(y) * std::cos(z) + std::sin(z) * std::cos(x) - level;
    // Outside the box the function is positive.
    const double box = std::max({-x, x - side[0], -y, y - side[1], -z, z - side[2]});
    return std::max(g, box);
  };
  return MarchingTetrahedra(f, {-2 * h, -2 * h, -2 * h},
                            {periods[0] * cells + 4, periods[1] * cells + 4, periods[2] * cells + 4}, h);
}

}  // namespace loomik::bench
