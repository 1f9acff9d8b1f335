#include "shortening/LoopIntersection.h"

#include <map>

namespace loomik {
namespace {

/// The triangle of edge e whose orientation runs from `from` to the
/// edge's other end, or -1.
int TriangleLeftOf(const Surface& mesh, int e, int from) {
  const MeshEdge& edge = mesh.edges[std::size_t(e)];
  const int to = edge.v0 == from ? edge.v1 : edge.v0;
  for (int t : edge.adjTriangles) {
    if (t < 0) continue;
    const int* corners = mesh.orientTriangles.data() + 3 * std::size_t(t);
    for (int i = 0; i < 3; ++i)
      if (corners[i] == from && corners[(i + 1) % 3] == to) return t;
  }
  return -1;
}

/// The edge of triangle t at vertex v other than e.
int OtherEdgeAt(const Surface& mesh, int t, int v, int e) {
  const MeshTriangle& triangle = mesh.triangles[std::size_t(t)];
  for (int f : {triangle.e01, triangle.e12, triangle.e02}) {
    const MeshEdge& edge = mesh.edges[std::size_t(f)];
    if (f != e && (edge.v0 == v || edge.v1 == v)) return f;
  }
  return -1;
}

}  // namespace

std::optional<std::vector<char>> CrossingCochain(const EdgeLoop& loop, const Surface& mesh) {
  if (loop.empty()) return std::nullopt;
  std::map<int, std::vector<int>> incident;
  for (int e : loop)
    for (int v : {mesh.edges[std::size_t(e)].v0, mesh.edges[std::size_t(e)].v1}) incident[v].push_back(e);
  for (const auto& [v, at] : incident)
    if (at.size() != 2) return std::nullopt;

  std::vector<char> cochain(mesh.edges.size(), 0);
  // Walk the loop; at each vertex v, reached by edge `in`, leave by `out`
  // and turn round v from `out` through the triangles on its left until
  // `in` comes back, toggling the edges passed.
  const int first = *loop.begin();
  int in = first, v = mesh.edges[std::size_t(first)].v1;
  std::size_t walked = 0;
  do {
    const std::vector<int>& at = incident[v];
    const int out = at[0] == in ? at[1] : at[0];
    int e = out;
    for (std::size_t turns = 0;; ++turns) {
      if (turns > mesh.vertices[std::size_t(v)].adjEdges.size()) return std::nullopt;
      const int t = TriangleLeftOf(mesh, e, v);
      if (t < 0) return std::nullopt;
      e = OtherEdgeAt(mesh, t, v, e);
      if (e < 0) return std::nullopt;
      if (e == in) break;
      // The triangle passed has e running into v; the next one round v has
      // it running out of v.
      cochain[std::size_t(e)] ^= 1;
    }
    const MeshEdge& edge = mesh.edges[std::size_t(out)];
    v = edge.v0 == v ? edge.v1 : edge.v0;
    in = out;
    ++walked;
  } while (in != first);
  if (walked != loop.size()) return std::nullopt;
  return cochain;
}

bool OddIntersection(const EdgeLoop& x, const std::vector<char>& cochain) {
  bool odd = false;
  for (int e : x) odd ^= cochain[std::size_t(e)] != 0;
  return odd;
}

}  // namespace loomik
