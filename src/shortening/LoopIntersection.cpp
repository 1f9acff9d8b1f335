#include "shortening/LoopIntersection.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <utility>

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

int OtherEnd(const Surface& mesh, int e, int v) {
  const MeshEdge& edge = mesh.edges[std::size_t(e)];
  return edge.v0 == v ? edge.v1 : edge.v0;
}

}  // namespace

std::optional<LoopSides> SidesOf(const EdgeLoop& loop, const Surface& mesh) {
  if (loop.empty()) return std::nullopt;
  std::map<int, std::vector<int>> incident;
  for (int e : loop)
    for (int v : {mesh.edges[std::size_t(e)].v0, mesh.edges[std::size_t(e)].v1}) incident[v].push_back(e);
  for (const auto& [v, at] : incident)
    if (at.size() != 2) return std::nullopt;

  LoopSides sides;
  std::vector<char> odd(mesh.edges.size(), 0);
  // Walk the loop; at each vertex v, reached by edge `in`, leave by `out`
  // and turn round v from `out` through the triangles on its left until
  // `in` comes back, taking the edges passed.
  const int first = *loop.begin();
  int in = first, v = mesh.edges[std::size_t(first)].v1;
  do {
    const std::vector<int>& at = incident[v];
    const int out = at[0] == in ? at[1] : at[0];
    std::vector<int> left;
    for (int e = out;;) {
      if (left.size() > mesh.vertices[std::size_t(v)].adjEdges.size()) return std::nullopt;
      const int t = TriangleLeftOf(mesh, e, v);
      if (t < 0) return std::nullopt;
      // The triangle passed has the next edge running into v; the one
      // after it round v has it running out of v.
      e = OtherEdgeAt(mesh, t, v, e);
      if (e < 0) return std::nullopt;
      if (e == in) break;
      left.push_back(e);
      odd[std::size_t(e)] ^= 1;
    }
    sides.vertices.push_back(v);
    sides.leftEdges.push_back(std::move(left));
    v = OtherEnd(mesh, out, v);
    in = out;
  } while (in != first);
  if (sides.vertices.size() != loop.size()) return std::nullopt;
  for (std::size_t e = 0; e < odd.size(); ++e)
    if (odd[e]) sides.cochain.push_back(int(e));
  return sides;
}

CrossingSearch::CrossingSearch(const Surface& mesh, const std::vector<float>& weights)
    : mesh_(mesh), weights_(weights), right_(mesh.vertices.size(), -1), onLoop_(mesh.edges.size(), false) {}

Crossing CrossingSearch::Across(const EdgeLoop& loop, const LoopSides& sides, float bound) {
  // Nodes: every vertex, and a second copy of each loop vertex for its
  // right side (the first copy is its left side).
  const std::size_t n = mesh_.vertices.size(), m = sides.vertices.size();
  if (distance_.size() < n + m) {
    distance_.resize(n + m, std::numeric_limits<float>::infinity());
    from_.resize(n + m, 0);
  }
  for (std::size_t i = 0; i < m; ++i) right_[std::size_t(sides.vertices[i])] = int(n + i);
  for (int e : loop) onLoop_[std::size_t(e)] = true;
  const auto onLeft = [&](int v, int e) {
    const std::vector<int>& left = sides.leftEdges[std::size_t(right_[std::size_t(v)]) - n];
    return std::find(left.begin(), left.end(), e) != left.end();
  };
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
  const auto reach = [&](int node, float d, std::size_t origin) {
    if (distance_[std::size_t(node)] == std::numeric_limits<float>::infinity()) touched_.push_back(node);
    distance_[std::size_t(node)] = d;
    from_[std::size_t(node)] = origin;
    heap.emplace(d, node);
  };
  for (std::size_t i = 0; i < m; ++i) reach(sides.vertices[i], 0, i);
  Crossing crossing{bound, 0};
  while (!heap.empty()) {
    const auto [d, node] = heap.top();
    heap.pop();
    if (d > distance_[std::size_t(node)]) continue;
    if (std::size_t(node) >= n) {  // the first right copy finished
      crossing = {d, from_[std::size_t(node)]};
      break;
    }
    const bool onLoop = right_[std::size_t(node)] >= 0;
    for (int e : mesh_.vertices[std::size_t(node)].adjEdges) {
      const bool along = onLoop_[std::size_t(e)];
      // From the left copy of a loop vertex only along the loop or into
      // its left side.
      if (onLoop && !along && !onLeft(node, e)) continue;
      const int w = OtherEnd(mesh_, e, node);
      int target = w;
      if (right_[std::size_t(w)] >= 0 && !along && !onLeft(w, e)) target = right_[std::size_t(w)];
      const float next = d + weights_[std::size_t(e)];
      if (next < bound && next < distance_[std::size_t(target)]) reach(target, next, from_[std::size_t(node)]);
    }
  }
  for (int node : touched_) distance_[std::size_t(node)] = std::numeric_limits<float>::infinity();
  touched_.clear();
  for (int v : sides.vertices) right_[std::size_t(v)] = -1;
  for (int e : loop) onLoop_[std::size_t(e)] = false;
  return crossing;
}

}  // namespace loomik
