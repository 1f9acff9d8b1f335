/*
 * Turns vertex walks into mesh edge ids, tests whether an edge set is one simple closed cycle, and
 * compares loops by their classes over Z2. Geometry plays no part: the cycle test uses only the
 * end vertices of edges, and the class functions use only the annotation vectors passed in.
 * LoopClass reduces a loop to one vector, Rank counts the independent ones among several, and
 * SameSpan is built from three ranks.
 */
#include "support/LoopChecks.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "shortening/Z2Algebra.h"

namespace loomik::testing {

// Vertices 5, 8, 2 give the edges 5-8, 8-2 and 2-5, in that order; the modulo supplies the closing
// edge. An empty list gives an empty path.
EdgePath ClosedWalkEdges(const Surface& mesh, const std::vector<int>& vertices) {
  EdgePath edges;
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    const int a = vertices[k], b = vertices[(k + 1) % vertices.size()];
    const auto [id, found] = mesh.EdgeIndex(a, b);
    if (!found) throw std::runtime_error("no mesh edge " + std::to_string(a) + " - " + std::to_string(b));
    edges.push_back(id);
  }
  return edges;
}

std::string CycleProblem(const EdgeLoop& loop, const Surface& mesh) {
  if (loop.empty()) return "the loop has no edge";
  std::map<int, std::vector<int>> edgesAt;
  for (int e : loop) {
    if (e < 0 || std::size_t(e) >= mesh.edges.size()) return "edge " + std::to_string(e) + " is not in the mesh";
    const MeshEdge& edge = mesh.edges[std::size_t(e)];
    edgesAt[edge.v0].push_back(e);
    edgesAt[edge.v1].push_back(e);
  }
  // Must come before the walk below, which reads two entries for each vertex it reaches.
  for (const auto& [v, edges] : edgesAt)
    if (edges.size() != 2)
      return "vertex " + std::to_string(v) + " is on " + std::to_string(edges.size()) + " edges of the loop";
  // Every vertex on two edges: the loop is a union of disjoint cycles; walk one.
  std::size_t walked = 0;
  int v = edgesAt.begin()->first, e = edgesAt.begin()->second.front();
  do {
    ++walked;
    const MeshEdge& edge = mesh.edges[std::size_t(e)];
    v = edge.v0 == v ? edge.v1 : edge.v0;
    const std::vector<int>& next = edgesAt[v];
    // Leave the vertex by the edge that was not used to reach it.
    e = next[0] == e ? next[1] : next[0];
  } while (v != edgesAt.begin()->first);
  // Two separate triangles pass the test of two edges per vertex, but the walk returns to its
  // start after 3 of the 6 edges.
  if (walked != loop.size())
    return "the loop is " + std::to_string(walked) + " of its " + std::to_string(loop.size()) +
           " edges closed up, and more";
  return {};
}

void AddAnnotations(const Annotation& a, const Annotation& b, Annotation& res) {
  const std::size_t n = std::min(a.size(), b.size());
  res.resize(n);
  for (std::size_t i = 0; i < n; ++i) res[i] = char(a[i] ^ b[i]);
}

// The sum grows to the longest annotation met, shorter ones counting as zero beyond their end. An
// empty loop gives an empty vector.
Annotation LoopClass(const EdgeLoop& loop, const std::vector<Annotation>& edgeAnnotations) {
  Annotation sum;
  for (int e : loop) {
    const Annotation& a = edgeAnnotations[std::size_t(e)];
    if (sum.size() < a.size()) sum.resize(a.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) sum[i] ^= a[i];
  }
  return sum;
}

// The basis takes its width from the first class, so the classes should all have the same length.
std::size_t Rank(const std::vector<Annotation>& classes) {
  Z2EchelonBasis basis(classes.empty() ? 0 : classes.front().size());
  for (const Annotation& c : classes) basis.Insert(c);
  return basis.size();
}

// Joining the lists can only raise the rank. If neither list alone falls short of the joint rank,
// each spans everything the other does.
bool SameSpan(const std::vector<Annotation>& a, const std::vector<Annotation>& b) {
  std::vector<Annotation> both = a;
  both.insert(both.end(), b.begin(), b.end());
  const std::size_t r = Rank(both);
  return Rank(a) == r && Rank(b) == r;
}

}  // namespace loomik::testing
