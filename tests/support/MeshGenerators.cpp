/*
 * Writes synthetic surfaces as OFF text and edits such text. The torus and the knot tube supply
 * only a point function; GridTubeOff does the numbering and the triangles for both. The editing
 * functions split text into vertex lines and triangles, change those, and join them again, so they
 * expect the plain layout of header, counts, vertices and triangles, without comments.
 */
#include "support/MeshGenerators.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "mesh/Vector3.h"

namespace loomik::testing {

namespace {

/// OFF text of a closed tube of nu rings of nv vertices, vertex (i, j) at
/// point(i, j), each quad of the grid cut into two triangles.
std::string GridTubeOff(int nu, int nv, const std::function<Vector3(int, int)>& point) {
  // Each vertex is the first corner of one grid cell, hence two triangles per vertex: 3 rings of 4
  // give 12 vertices and 24 faces.
  std::string text = "OFF\n" + std::to_string(nu * nv) + " " + std::to_string(2 * nu * nv) + " 0\n";
  char line[96];
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const Vector3 p = point(i, j);
      // Nine significant digits are enough to get a float back exactly.
      std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", p[0], p[1], p[2]);
      text += line;
    }
  // Wraps both ways, which closes the tube without duplicate vertices. With nu = 4 and nv = 3,
  // id(4, 2) is 2 and id(3, 3) is 9.
  auto id = [&](int i, int j) { return nv * ((i + nu) % nu) + (j + nv) % nv; };
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and run along it in
      // opposite directions, as a consistent orientation requires.
      std::snprintf(line, sizeof line, "3 %d %d %d\n3 %d %d %d\n", id(i, j), id(i + 1, j),
                    id(i + 1, j + 1), id(i, j), id(i + 1, j + 1), id(i, j + 1));
      text += line;
    }
  }
  return text;
}

}  // namespace

std::string TorusOff(int nu, int nv, double R, double r, double pinch) {
  const double pi = std::acos(-1.0);
  return GridTubeOff(nu, nv, [&](int i, int j) {
    // With r = 0.4 and pinch 0.5 the tube radius ri goes from 0.6 at ring 0 to 0.2 halfway round.
    const double u = 2 * pi * i / nu, v = 2 * pi * j / nv, ri = r * (1 + pinch * std::cos(u));
    return Vector3((R + ri * std::cos(v)) * std::cos(u), (R + ri * std::cos(v)) * std::sin(u), ri * std::sin(v));
  });
}

std::string TrefoilTubeOff(int nu, int nv, double r) {
  const double pi = std::acos(-1.0);
  return GridTubeOff(nu, nv, [&](int i, int j) {
    const double t = 2 * pi * i / nu, v = 2 * pi * j / nv;
    const Vector3 c(std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t), -std::sin(3 * t));
    // Derivative of the curve c above by t; the two must be changed together.
    Vector3 tangent(std::cos(t) + 4 * std::cos(2 * t), -std::sin(t) + 4 * std::sin(2 * t), -3 * std::cos(3 * t));
    Unitize(tangent);
    // The tangent is never vertical, so the frame is defined all along.
    Vector3 side = tangent ^ Vector3(0, 0, 1);
    // Before scaling, the horizontal part of the tangent has squared length 17 + 8 cos 3t, at
    // least 9, so this vector has a length to divide by.
    Unitize(side);
    // Already of unit length, as the cross product of two perpendicular unit vectors.
    const Vector3 up = side ^ tangent;
    return c + (std::cos(v) * r) * side + (std::sin(v) * r) * up;
  });
}

std::string TetrahedronOff() {
  // Face 0 2 1 lies in the plane z = 0 with its normal towards -z, away from vertex 3.
  return "OFF\n4 4 0\n"
         "0 0 0\n1 0 0\n0 1 0\n0 0 1\n"
         "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n";
}

namespace {

/// Vertex lines and triangles of OFF text in the generators' form.
struct OffParts {
  std::vector<std::string> vertices;
  std::vector<std::vector<int>> triangles;
};

// The corner count of a face is read but not used: three ids are taken per face, so the input must
// be all triangles.
OffParts SplitOff(const std::string& off) {
  std::istringstream in(off);
  std::string header;
  int nv = 0, nf = 0, ne = 0;
  in >> header >> nv >> nf >> ne;
  OffParts parts;
  for (int v = 0; v < nv; ++v) {
    double x, y, z;
    in >> x >> y >> z;
    char line[96];
    std::snprintf(line, sizeof line, "%.9g %.9g %.9g", x, y, z);
    parts.vertices.push_back(line);
  }
  for (int f = 0; f < nf; ++f) {
    int n, a, b, c;
    in >> n >> a >> b >> c;
    parts.triangles.push_back({a, b, c});
  }
  return parts;
}

std::string JoinOff(const OffParts& parts) {
  std::string text = "OFF\n" + std::to_string(parts.vertices.size()) + " " +
                     std::to_string(parts.triangles.size()) + " 0\n";
  for (const std::string& v : parts.vertices) text += v + "\n";
  for (const std::vector<int>& t : parts.triangles)
    text += "3 " + std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]) + "\n";
  return text;
}

}  // namespace

std::string SideBySideOff(const std::vector<std::string>& parts, double spacing) {
  OffParts all;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const OffParts part = SplitOff(parts[k]);
    // Taken before this part's vertices are added. For two tetrahedra at spacing 3 the second has
    // offset 4: its face 0 2 1 becomes 4 6 5, and its x values grow by 3.
    const int offset = int(all.vertices.size());
    for (const std::string& v : part.vertices) {
      std::istringstream in(v);
      double x, y, z;
      in >> x >> y >> z;
      char line[96];
      std::snprintf(line, sizeof line, "%.9g %.9g %.9g", x + double(k) * spacing, y, z);
      all.vertices.push_back(line);
    }
    for (const std::vector<int>& t : part.triangles) all.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
  }
  return JoinOff(all);
}

std::string BoxOff(double hx, double hy, double hz) {
  OffParts box;
  char line[96];
  for (int k = 0; k < 8; ++k) {
    std::snprintf(line, sizeof line, "%.9g %.9g %.9g", k & 1 ? hx : -hx, k & 2 ? hy : -hy, k & 4 ? hz : -hz);
    box.vertices.push_back(line);
  }
  // Corner k has bit 0 set for +x, bit 1 for +y, bit 2 for +z.
  box.triangles = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                   {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  return JoinOff(box);
}

std::string ReversedOff(const std::string& off, Reversal how) {
  OffParts parts = SplitOff(off);
  // Either swap exchanges two corners, which flips the orientation; the same reversal applied
  // twice restores the ids.
  for (std::vector<int>& t : parts.triangles) std::swap(t[how == Reversal::Backwards ? 0 : 1], t[2]);
  return JoinOff(parts);
}

std::string WithUnusedVerticesOff(const std::string& off, int unused) {
  const OffParts part = SplitOff(off);
  // An odd number puts the extra vertex at the end: for 3, one goes before and two after, and the
  // triangle ids move up by 1.
  const int before = unused / 2;
  OffParts all;
  for (int k = 0; k < before; ++k) all.vertices.push_back("-5 -5 " + std::to_string(k));
  all.vertices.insert(all.vertices.end(), part.vertices.begin(), part.vertices.end());
  for (int k = before; k < unused; ++k) all.vertices.push_back("5 5 " + std::to_string(k));
  for (const std::vector<int>& t : part.triangles) all.triangles.push_back({t[0] + before, t[1] + before, t[2] + before});
  return JoinOff(all);
}

}  // namespace loomik::testing
