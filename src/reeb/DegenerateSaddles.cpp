#include "reeb/DegenerateSaddles.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/FatalError.h"
#include "mesh/HeightDirection.h"
#include "mesh/MeshBuilder.h"
#include "mesh/SurfaceViews.h"
#include "reeb/HeightOrder.h"

namespace loomik {
namespace {

/// A simple saddle: two runs below, two above.
constexpr int kSimpleSaddleChanges = 4;

/// Added vertices sit this fraction of the mean edge length apart. With
/// offsets below a hundredth of it, the linking stage gave loops on the
/// wrong side of the surface on coarse CAD models.
constexpr double kOffsetPerEdgeLength = 0.1;

/// The link of vertex v: its neighbours in the cyclic order of its
/// triangles, and for each neighbour link[i] the triangle (v, link[i], link[i+1]).
struct Link {
  std::vector<int> vertices;
  std::vector<int> triangles;
};

Link LinkOf(const std::vector<int>& tris, const std::vector<int>& trianglesAtV, int v) {
  // Each triangle, turned to start at v, is (v, a, b): b follows a in the link.
  struct Step {
    int from, to, triangle;
    bool operator<(const Step& o) const { return from < o.from; }
  };
  std::vector<Step> steps;
  steps.reserve(trianglesAtV.size());
  for (const int t : trianglesAtV) {
    const int* c = &tris[3 * std::size_t(t)];
    const int k = c[0] == v ? 0 : (c[1] == v ? 1 : 2);
    steps.push_back({c[(k + 1) % 3], c[(k + 2) % 3], t});
  }
  std::sort(steps.begin(), steps.end());
  Link link;
  if (steps.empty()) return link;
  // At most one step per triangle: the walk ends even on a broken fan.
  int at = steps.front().from;
  for (std::size_t n = 0; n < steps.size(); ++n) {
    const auto it = std::lower_bound(steps.begin(), steps.end(), Step{at, 0, 0});
    if (it == steps.end() || it->from != at) break;
    link.vertices.push_back(at);
    link.triangles.push_back(it->triangle);
    at = it->to;
    if (at == steps.front().from) break;
  }
  return link;
}

/// Per link vertex, whether it lies below v.
std::vector<bool> BelowFlags(const Link& link, int v, const std::vector<double>& heights) {
  std::vector<bool> below(link.vertices.size());
  for (std::size_t i = 0; i < below.size(); ++i) below[i] = IsBelow(heights.data(), link.vertices[i], v);
  return below;
}

int SignChanges(const std::vector<bool>& below) {
  int changes = 0;
  for (std::size_t i = 0; i < below.size(); ++i) changes += below[i] != below[(i + 1) % below.size()];
  return changes;
}

/// Retryable: another direction gives other heights to place the added vertices at.
FatalError CannotSplit() {
  return FatalError({"ERROR: a degenerate saddle cannot be split for this height direction"}, kExitInternal);
}

double MeanEdgeLength(const Surface& mesh) {
  double sum = 0;
  for (const MeshEdge& e : mesh.edges) sum += std::sqrt(SquaredNorm(mesh.Difference(e.v0, e.v1)));
  return mesh.edges.empty() ? 0 : sum / double(mesh.edges.size());
}

/// Works on the growing triangle list, vertex positions and heights.
class Splitter {
 public:
  Splitter(const Surface& mesh, const Vector3& direction, const std::vector<double>& heights)
      : mesh_(mesh),
        direction_(direction),
        tris_(mesh.orientTriangles),
        heights_(heights),
        at_(TrianglesAtVertices(mesh)),
        step_(kOffsetPerEdgeLength * MeanEdgeLength(mesh)) {}

  /// Splits v until every vertex it became has at most 4 changes; returns
  /// whether v was degenerate.
  bool Split(int v) {
    Link link = LinkOf(tris_, at_[v], v);
    std::vector<bool> below = BelowFlags(link, v, heights_);
    const int changes = SignChanges(below);
    if (changes <= kSimpleSaddleChanges) return false;

    // Each added vertex stands one step further above v. Steps well above the
    // size of the loops' lifts off the surface keep the linking stage sound;
    // when a step carries an added vertex past a neighbour's height and leaves
    // a vertex degenerate, the check after the split rejects the direction.
    const Vector3 origin = mesh_.Position(v);

    int current = v;
    for (int steps = 1; SignChanges(below) > kSimpleSaddleChanges; ++steps) {
      // Every split takes two changes off; more splits mean the heights of
      // the added vertices did not keep the sides of the link.
      if (steps > changes / 2) throw CannotSplit();
      current = SplitOnce(current, link, below, origin + (steps * step_) * direction_, v);
      link = LinkOf(tris_, at_[current], current);
      below = BelowFlags(link, current, heights_);
    }
    return true;
  }

  SaddleSplit Result(int splitVertices) {
    SaddleSplit split;
    split.addedVertices = std::move(added_);
    split.addedOrigin = std::move(addedOrigin_);
    split.orientTriangles = std::move(tris_);
    split.splitVertices = splitVertices;
    return split;
  }

 private:
  /// Gives the triangles from the first vertex of the second lower run of
  /// v's link round to the last vertex of the first one to a new vertex at
  /// `position`, closes the gap with two triangles and returns the new vertex.
  int SplitOnce(int v, const Link& link, const std::vector<bool>& below, const Vector3& position, int inputVertex) {
    const std::size_t n = link.vertices.size();
    std::size_t a = 0;  // last vertex of a lower run
    while (!(below[a] && !below[(a + 1) % n])) ++a;
    std::size_t b = (a + 1) % n;  // first vertex of the next lower run
    while (!below[b]) b = (b + 1) % n;

    MeshVertex p;
    p.x = float(position[0]);
    p.y = float(position[1]);
    p.z = float(position[2]);
    const int w = int(heights_.size());
    heights_.push_back(HeightOf(p, direction_));
    if (!IsBelow(heights_.data(), v, w)) throw CannotSplit();
    added_.push_back(p);
    addedOrigin_.push_back(inputVertex);
    at_.emplace_back();

    for (std::size_t i = b; i != a; i = (i + 1) % n) {
      const int t = link.triangles[i];
      for (int c = 0; c < 3; ++c)
        if (tris_[3 * std::size_t(t) + c] == v) tris_[3 * std::size_t(t) + c] = w;
      at_[v].erase(std::find(at_[v].begin(), at_[v].end(), t));
      at_[w].push_back(t);
    }
    const int ua = link.vertices[a], ub = link.vertices[b];
    AddTriangle(v, ub, w);
    AddTriangle(v, w, ua);
    return w;
  }

  void AddTriangle(int a, int b, int c) {
    const int t = int(tris_.size() / 3);
    for (const int x : {a, b, c}) {
      tris_.push_back(x);
      at_[x].push_back(t);
    }
  }

  const Surface& mesh_;
  const Vector3 direction_;
  std::vector<int> tris_;
  std::vector<double> heights_;
  std::vector<std::vector<int>> at_;
  const double step_;
  std::vector<MeshVertex> added_;
  std::vector<int> addedOrigin_;
};

}  // namespace

std::vector<int> LinkSignChanges(const Surface& surface, const std::vector<double>& heights) {
  const std::vector<int>& orientTriangles = surface.orientTriangles;
  // Triangle (v, a, b) is the link edge from a to b of v: a change where a
  // and b lie on different sides of v.
  std::vector<int> changes(heights.size(), 0);
  for (std::size_t c = 0; c < orientTriangles.size(); c += 3)
    for (int k = 0; k < 3; ++k) {
      const int v = orientTriangles[c + k], a = orientTriangles[c + (k + 1) % 3],
                b = orientTriangles[c + (k + 2) % 3];
      changes[v] += IsBelow(heights.data(), a, v) != IsBelow(heights.data(), b, v);
    }
  return changes;
}

SaddleSplit SplitDegenerateSaddles(const Surface& mesh, const Vector3& direction, const std::vector<double>& heights) {
  const std::vector<int> changes = LinkSignChanges(mesh, heights);
  if (std::none_of(changes.begin(), changes.end(), [](int c) { return c > kSimpleSaddleChanges; })) return {};
  Splitter splitter(mesh, direction, heights);
  int splitVertices = 0;
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
    if (changes[v] > kSimpleSaddleChanges) splitVertices += splitter.Split(int(v));
  return splitter.Result(splitVertices);
}

SplitSurface::SplitSurface(const Surface& input, const SaddleSplit& split) {
  MeshBuilder builder(mesh, 1.0f);
  builder.Reserve(input.vertices.size() + split.addedVertices.size(), split.orientTriangles.size() / 3);
  for (const MeshVertex& v : input.vertices) builder.AddVertex(v.x, v.y, v.z);
  for (const MeshVertex& v : split.addedVertices) builder.AddVertex(v.x, v.y, v.z);
  for (std::size_t c = 0; c < split.orientTriangles.size(); c += 3) {
    const long ids[3] = {split.orientTriangles[c], split.orientTriangles[c + 1], split.orientTriangles[c + 2]};
    builder.AddPolygon(ids, 3);
  }
  builder.Finish();
  origin.resize(input.vertices.size());
  std::iota(origin.begin(), origin.end(), 0);
  origin.insert(origin.end(), split.addedOrigin.begin(), split.addedOrigin.end());
}

std::vector<int> SplitSurface::WalkOnInput(const std::vector<int>& walk, const Surface& input) const {
  std::vector<int> mapped;
  mapped.reserve(walk.size());
  for (const int e : walk) {
    const int a = origin[mesh.edges[e].v0], b = origin[mesh.edges[e].v1];
    if (a == b) continue;
    const auto [id, found] = input.EdgeIndex(a, b);
    if (!found)
      throw FatalError({"ERROR: a loop edge of the split surface has no edge on the input mesh"}, kExitInternal);
    mapped.push_back(id);
  }
  return mapped;
}

}  // namespace loomik
