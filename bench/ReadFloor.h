#pragma once

// The least a run has to do with its input: read the OFF file in one block,
// parse its numbers and build the edge table (every edge once, and the edge
// of every triangle side). A whole run is measured against this.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace loomik::bench {

struct FloorMesh {
  std::vector<float> coords;          ///< x, y, z per vertex
  std::vector<int> triangles;         ///< three vertex ids per triangle
  std::vector<int> edgeEnds;          ///< two vertex ids per edge, the smaller first
  std::vector<int> triangleEdges;     ///< the edge id of every triangle side
};

namespace detail {

inline const char* SkipSpace(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
  return p;
}

template <class T>
const char* Parse(const char* p, const char* end, T& value) {
  p = SkipSpace(p, end);
  const auto [next, ec] = std::from_chars(p, end, value);
  if (ec != std::errc()) throw std::runtime_error("bad number in OFF file");
  return next;
}

}  // namespace detail

/// Reads a plain OFF triangle mesh (header "OFF", counts, vertices, faces;
/// no comments) and builds its edge table.
inline FloorMesh ReadFloorMesh(const std::string& path) {
  using detail::Parse;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open " + path);
  std::fseek(file, 0, SEEK_END);
  std::string text(std::size_t(std::ftell(file)), '\0');
  std::fseek(file, 0, SEEK_SET);
  const std::size_t read = std::fread(text.data(), 1, text.size(), file);
  std::fclose(file);
  if (read != text.size() || text.compare(0, 3, "OFF") != 0) throw std::runtime_error("not an OFF file");

  const char* p = text.data() + 3;
  const char* const end = text.data() + text.size();
  int nv = 0, nf = 0, ne = 0;
  p = Parse(Parse(Parse(p, end, nv), end, nf), end, ne);
  FloorMesh mesh;
  mesh.coords.resize(3 * std::size_t(nv));
  for (float& c : mesh.coords) p = Parse(p, end, c);
  mesh.triangles.resize(3 * std::size_t(nf));
  for (std::size_t t = 0; t < std::size_t(nf); ++t) {
    int corners = 0;
    p = Parse(p, end, corners);
    if (corners != 3) throw std::runtime_error("not a triangle");
    for (int k = 0; k < 3; ++k) p = Parse(p, end, mesh.triangles[3 * t + std::size_t(k)]);
  }

  // The sides grouped by their smaller vertex (counting sort), each group
  // sorted and made unique: the edges, numbered group by group.
  std::vector<int> start(std::size_t(nv) + 1, 0);
  const std::size_t sides = mesh.triangles.size();
  auto side = [&](std::size_t i) {
    const int a = mesh.triangles[i], b = mesh.triangles[i - i % 3 + (i % 3 + 1) % 3];
    return std::pair{std::min(a, b), std::max(a, b)};
  };
  for (std::size_t i = 0; i < sides; ++i) ++start[std::size_t(side(i).first) + 1];
  for (std::size_t v = 0; v < std::size_t(nv); ++v) start[v + 1] += start[v];
  std::vector<int> other(sides), fill(start.begin(), start.end() - 1);
  for (std::size_t i = 0; i < sides; ++i) {
    const auto [a, b] = side(i);
    other[std::size_t(fill[std::size_t(a)]++)] = b;
  }
  std::vector<int> firstEdge(std::size_t(nv) + 1, 0);
  std::vector<int> rowEnd(std::size_t(nv), 0);
  mesh.edgeEnds.reserve(sides);
  for (std::size_t v = 0; v < std::size_t(nv); ++v) {
    int* const first = other.data() + start[v];
    int* const last = std::unique(first, (std::sort(first, other.data() + start[v + 1]), other.data() + start[v + 1]));
    rowEnd[v] = int(last - other.data());
    firstEdge[v] = int(mesh.edgeEnds.size() / 2);
    for (const int* b = first; b < last; ++b) mesh.edgeEnds.insert(mesh.edgeEnds.end(), {int(v), *b});
  }
  mesh.triangleEdges.resize(sides);
  for (std::size_t i = 0; i < sides; ++i) {
    const auto [a, b] = side(i);
    const int* const row = other.data() + start[std::size_t(a)];
    const int* const rowLast = other.data() + rowEnd[std::size_t(a)];
    mesh.triangleEdges[i] = firstEdge[std::size_t(a)] + int(std::find(row, rowLast, b) - row);
  }
  return mesh;
}

}  // namespace loomik::bench
