#include "shortening/HalfedgeSurface.h"

#include <algorithm>

namespace loomik {
namespace {

constexpr int kNone = HalfedgeSurface::kNone;
int Opp(int h) { return HalfedgeSurface::Opposite(h); }

/// Links the facets one by one, with the steps and the bookkeeping of
/// CGAL's Polyhedron_incremental_builder_3 (the halfedge kept per vertex
/// decides where later lookups start and which halfedge a vertex keeps).
class Builder {
 public:
  Builder(HalfedgeSurface& s, std::size_t vertexCount) : s_(s), vertexCount_(vertexCount) {
    s_.vertexHalfedge.assign(vertexCount, kNone);
  }

  /// False when the facet cannot be linked.
  bool AddTriangle(const int* corners) {
    s_.faceHalfedge.push_back(kNone);
    s_.faceIsHole.push_back(0);
    current_ = int(s_.faceHalfedge.size()) - 1;
    first_ = true;
    g1_ = kNone;
    last_ = false;
    for (int k = 0; k < 3; ++k)
      if (!AddVertexToFacet(corners[k])) return false;
    // End of the facet: close it over its first two vertices.
    if (!AddVertexToFacet(w1_)) return false;
    last_ = true;
    if (!AddVertexToFacet(w2_)) return false;
    s_.faceHalfedge[std::size_t(current_)] = s_.vertexHalfedge[std::size_t(w1_)];
    return true;
  }

 private:
  bool Border(int h) const { return s_.face[std::size_t(h)] == kNone; }
  int Next(int h) const { return s_.next[std::size_t(h)]; }
  int& VertexEdge(int v) { return s_.vertexHalfedge[std::size_t(v)]; }

  /// The halfedge whose next is w -> v (created, with its opposite, when
  /// there is none); kNone on an input error.
  int LookupHalfedge(int w, int v) {
    int e = VertexEdge(w);
    if (e != kNone) {
      if (s_.face[std::size_t(e)] == current_) return kNone;  // self intersection
      const int start = e;
      do {
        const int n = Next(e);
        if (n == kNone) return kNone;
        if (s_.vertex[std::size_t(n)] == v) {
          if (!Border(n)) return kNone;                          // halfedge shared with another facet
          if (s_.face[std::size_t(Opp(n))] == current_) return kNone;  // self intersection
          s_.face[std::size_t(n)] = current_;
          VertexEdge(v) = Opp(Next(n));
          return e;
        }
        e = Opp(n);
      } while (e != start);
    }
    // A new pair: w -> v in the current facet, v -> w on the border.
    e = int(s_.next.size());
    s_.next.insert(s_.next.end(), {kNone, e});
    s_.vertex.insert(s_.vertex.end(), {v, w});
    s_.face.insert(s_.face.end(), {current_, kNone});
    return e + 1;
  }

  /// The halfedge pointing to v at a hole of the facets around v.
  int LookupHole(int v) {
    int e = VertexEdge(v);
    const int start = e;
    do {
      if (Border(Next(e))) return e;
      e = Opp(Next(e));
    } while (e != start);
    return kNone;  // a closed surface around v already
  }

  bool AddVertexToFacet(int v2) {
    if (v2 < 0 || std::size_t(v2) >= vertexCount_) return false;
    if (first_) {
      w1_ = v2;
      first_ = false;
      return true;
    }
    if (g1_ == kNone) {
      gprime_ = LookupHalfedge(w1_, v2);
      if (gprime_ == kNone) return false;
      h1_ = g1_ = Next(gprime_);
      v1_ = w2_ = v2;
      return true;
    }
    int hprime = gprime_;
    if (!last_) {
      hprime = LookupHalfedge(v1_, v2);
      if (hprime == kNone) return false;
    }
    const int h2 = Next(hprime);
    const int prev = Next(h1_);
    s_.next[std::size_t(h1_)] = h2;
    if (VertexEdge(v1_) == kNone) {
      s_.next[std::size_t(Opp(h2))] = Opp(h1_);
    } else {
      const bool b1 = Border(Opp(h1_)), b2 = Border(Opp(h2));
      if (b1 && b2) {
        const int hole = LookupHole(v1_);
        if (hole == kNone) return false;
        s_.next[std::size_t(Opp(h2))] = Next(hole);
        s_.next[std::size_t(hole)] = Opp(h1_);
      } else if (b2) {
        s_.next[std::size_t(Opp(h2))] = prev;
      } else if (b1) {
        s_.next[std::size_t(hprime)] = Opp(h1_);
      } else if (Next(Opp(h2)) == Opp(h1_)) {
        // The two facets around v1 already meet here.
      } else if (prev != h2) {
        s_.next[std::size_t(hprime)] = prev;
        // Are the facets around v1 connected? Look for a hole from h1 on.
        int hole = kNone;
        int e = h1_;
        do {
          if (Border(e)) hole = e;
          e = Opp(Next(e));
        } while (Next(e) != prev && e != h1_);
        if (e == h1_) {
          if (hole == kNone) return false;  // disconnected facet complexes
          s_.next[std::size_t(hprime)] = Next(hole);
          s_.next[std::size_t(hole)] = prev;
        }
      }
    }
    if (s_.vertex[std::size_t(h1_)] == v1_) VertexEdge(v1_) = h1_;
    h1_ = h2;
    v1_ = v2;
    return true;
  }

  HalfedgeSurface& s_;
  std::size_t vertexCount_;
  int current_ = kNone;
  bool first_ = true, last_ = false;
  int w1_ = kNone, w2_ = kNone, v1_ = kNone, h1_ = kNone, g1_ = kNone, gprime_ = kNone;
};

}  // namespace

HalfedgeBuildResult BuildHalfedgeSurface(const Surface& mesh) {
  const std::size_t vertexCount = mesh.vertices.size();
  const std::vector<int>& tris = mesh.orientTriangles;
  HalfedgeBuildResult result;
  HalfedgeSurface& s = result.surface;
  s.next.reserve(tris.size() + 6);
  s.vertex.reserve(tris.size() + 6);
  s.face.reserve(tris.size() + 6);
  s.faceHalfedge.reserve(tris.size() / 3);
  Builder builder(s, vertexCount);
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    const int* corners = &tris[t];
    if (corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2]) {
      result.failed = true;
      result.degenerateTriangle = long(t / 3);
      break;
    }
    if (!builder.AddTriangle(corners)) {
      result.failed = true;
      break;
    }
  }
  if (result.failed) result.surface = HalfedgeSurface();
  return result;
}

PackedEdgeAnnotations AnnotateEdges(HalfedgeSurface& s) {
  const std::size_t halfedges = s.next.size();

  // Every boundary cycle gets a face of its own, marked as a hole.
  for (std::size_t h = 0; h < halfedges; ++h) {
    if (s.face[h] != kNone) continue;
    const int f = int(s.faceHalfedge.size());
    s.faceHalfedge.push_back(int(h));
    s.faceIsHole.push_back(1);
    int g = int(h);
    do {
      s.face[std::size_t(g)] = f;
      g = s.next[std::size_t(g)];
    } while (g != int(h));
  }
  const std::size_t faces = s.faceHalfedge.size();

  // Dual spanning forest, depth first: hole faces are roots of their own
  // trees and no tree passes through a hole; then one root per remaining
  // component.
  std::vector<char> inTree(halfedges / 2, 0), inCotree(halfedges / 2, 0);
  std::vector<int> faceParent(faces, kNone), faceToParent(faces, kNone), reachedFaces, stack;
  reachedFaces.reserve(faces);
  stack.reserve(faces);
  auto grow = [&](int root) {
    faceParent[std::size_t(root)] = root;
    reachedFaces.push_back(root);
    stack.push_back(root);
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      const int first = s.faceHalfedge[std::size_t(p)];
      int h = first;
      do {
        const int q = s.face[std::size_t(Opp(h))];
        if (!s.faceIsHole[std::size_t(q)] && faceParent[std::size_t(q)] == kNone) {
          faceParent[std::size_t(q)] = p;
          faceToParent[std::size_t(q)] = h;
          reachedFaces.push_back(q);
          stack.push_back(q);
          inTree[std::size_t(h) / 2] = 1;
        }
        h = s.next[std::size_t(h)];
      } while (h != first);
    }
  };
  for (std::size_t f = 0; f < faces; ++f)
    if (s.faceIsHole[f]) grow(int(f));
  for (std::size_t f = 0; f < faces; ++f)
    if (faceParent[f] == kNone) grow(int(f));

  // Primal spanning tree outside the dual forest, depth first over the
  // halfedges pointing to each vertex.
  const std::size_t vertices = s.vertexHalfedge.size();
  std::vector<char> vertexReached(vertices, 0);
  stack.clear();
  for (std::size_t v = 0; v < vertices; ++v) {
    if (vertexReached[v]) continue;
    vertexReached[v] = 1;
    stack.push_back(int(v));
    while (!stack.empty()) {
      const int u = stack.back();
      stack.pop_back();
      const int start = s.vertexHalfedge[std::size_t(u)];
      if (start == kNone) continue;
      int h = start;
      do {
        if (!inTree[std::size_t(h) / 2]) {
          const int w = s.vertex[std::size_t(Opp(h))];
          if (!vertexReached[std::size_t(w)]) {
            vertexReached[std::size_t(w)] = 1;
            stack.push_back(w);
            inCotree[std::size_t(h) / 2] = 1;
          }
        }
        h = Opp(s.next[std::size_t(h)]);
      } while (h != start);
    }
  }

  // Generator k, the k-th edge in neither tree, gets the unit bit k. Faces
  // taken leaves first give the edge to their parent the sum of their other
  // edges: the bits of the generators whose root paths pass there.
  PackedEdgeAnnotations result;
  const std::size_t edges = halfedges / 2;
  for (std::size_t e = 0; e < edges; ++e) result.bits += !inTree[e] && !inCotree[e];
  result.words = (result.bits + 63) / 64;
  const std::size_t words = result.words;
  result.data.assign(edges * words, 0);
  std::size_t k = 0;
  for (std::size_t e = 0; e < edges; ++e) {
    if (inTree[e] || inCotree[e]) continue;
    result.data[e * words + k / 64] |= std::uint64_t(1) << (k % 64);
    ++k;
  }
  std::vector<std::uint64_t> sum(words);
  for (auto it = reachedFaces.rbegin(); it != reachedFaces.rend(); ++it) {
    const int f = *it;
    if (faceParent[std::size_t(f)] == f) continue;
    const int across = Opp(faceToParent[std::size_t(f)]);  // on f's side
    std::fill(sum.begin(), sum.end(), 0);
    const int first = s.faceHalfedge[std::size_t(f)];
    int h = first;
    do {
      if (h != across)
        for (std::size_t w = 0; w < words; ++w) sum[w] ^= result.data[std::size_t(h) / 2 * words + w];
      h = s.next[std::size_t(h)];
    } while (h != first);
    std::copy(sum.begin(), sum.end(), result.data.begin() + std::ptrdiff_t(std::size_t(across) / 2 * words));
  }
  return result;
}

}  // namespace loomik
