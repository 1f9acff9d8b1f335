#include "mesh/CollinearTriangles.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace loomik {
namespace {

/// Corners count as lying on one line when twice the triangle's area is at
/// most this fraction of its longest edge squared.
constexpr double kFlat = 1e-7;
/// A middle corner moves by this fraction of the smallest altitude of the
/// proper triangles around its fan, times its depth in the fan.
constexpr double kWidth = 1e-2;
/// A proper triangle around a moved corner must keep its normal within 60
/// degrees (at most a few degrees in practice).
constexpr double kMinTurnCosine = 0.5;

/// Twice the area vector of triangle t.
Vector3 AreaVector(const std::vector<Vector3>& p, const std::vector<int>& tri, int t) {
  const Vector3& a = p[tri[3 * t]];
  return (p[tri[3 * t + 1]] - a) ^ (p[tri[3 * t + 2]] - a);
}

/// Squared length of triangle t's longest edge.
double LongestSquared(const std::vector<Vector3>& p, const std::vector<int>& tri, int t) {
  double longest = 0;
  for (int k = 0; k < 3; ++k) longest = std::max(longest, SquaredNorm(p[tri[3 * t + k]] - p[tri[3 * t + (k + 1) % 3]]));
  return longest;
}

bool Flat(const std::vector<Vector3>& p, const std::vector<int>& tri, int t) {
  return Norm(AreaVector(p, tri, t)) <= kFlat * LongestSquared(p, tri, t);
}

/// Altitude onto the longest edge (0 for a triangle with a repeated corner).
double SmallestAltitude(const std::vector<Vector3>& p, const std::vector<int>& tri, int t) {
  const double longest = LongestSquared(p, tri, t);
  return longest > 0 ? Norm(AreaVector(p, tri, t)) / std::sqrt(longest) : 0;
}

/// The corner of triangle t opposite its longest edge; -1 when two corners
/// are at one position.
int MiddleCorner(const std::vector<Vector3>& p, const std::vector<int>& tri, int t) {
  int middle = 0;
  double longest = 0;
  for (int k = 0; k < 3; ++k) {
    const double length = SquaredNorm(p[tri[3 * t + (k + 1) % 3]] - p[tri[3 * t + (k + 2) % 3]]);
    if (length == 0) return -1;
    if (length > longest) longest = length, middle = k;
  }
  return middle;
}

std::uint64_t EdgeKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
}

Vector3 RoundedToFloat(const Vector3& v) { return Vector3(float(v[0]), float(v[1]), float(v[2])); }

/// A collinear-corner triangle that can be widened: its middle corner, the
/// triangle across its long edge, its fan's outermost triangle and its depth.
struct FlatTriangle {
  int middle = -1;
  int parent = -1;
  int root = -1;
  int depth = 0;
};

}  // namespace

std::vector<Vector3> WidenCollinearTriangles(const std::vector<Vector3>& positions,
                                             const std::vector<int>& triangles) {
  const int count = int(triangles.size() / 3);
  std::vector<char> flat(count, 0);
  bool any = false;
  for (int t = 0; t < count; ++t) {
    flat[t] = Flat(positions, triangles, t);
    any = any || flat[t];
  }
  if (!any) return {};

  // The middle corner of each flat triangle and its long edge; a repeated
  // corner leaves the triangle as it is.
  struct Candidate {
    int triangle, middle;
    std::uint64_t longEdge;
  };
  std::vector<Candidate> candidates;
  std::unordered_map<std::uint64_t, std::vector<int>> edgeTriangles;  // of the long edges
  std::unordered_map<int, std::vector<int>> vertexTriangles;          // of the middle corners
  for (int t = 0; t < count; ++t) {
    if (!flat[t]) continue;
    const int k = MiddleCorner(positions, triangles, t);
    if (k < 0) continue;
    const std::uint64_t key = EdgeKey(triangles[3 * t + (k + 1) % 3], triangles[3 * t + (k + 2) % 3]);
    candidates.push_back({t, triangles[3 * t + k], key});
    edgeTriangles[key];
    vertexTriangles[triangles[3 * t + k]];
  }
  for (int t = 0; t < count; ++t)
    for (int k = 0; k < 3; ++k) {
      const auto edge = edgeTriangles.find(EdgeKey(triangles[3 * t + k], triangles[3 * t + (k + 1) % 3]));
      if (edge != edgeTriangles.end()) edge->second.push_back(t);
      const auto vertex = vertexTriangles.find(triangles[3 * t + k]);
      if (vertex != vertexTriangles.end()) vertex->second.push_back(t);
    }

  // The triangle across each long edge; a long edge without exactly one
  // other triangle leaves the flat triangle as it is.
  std::unordered_map<int, FlatTriangle> fans;
  for (const Candidate& c : candidates) {
    const std::vector<int>& across = edgeTriangles.at(c.longEdge);
    if (across.size() == 2) fans[c.triangle] = {c.middle, across[0] == c.triangle ? across[1] : across[0], -1, 0};
  }

  // Each fan's outermost flat triangle is the one whose long edge borders a
  // proper triangle; chains that end elsewhere or close on themselves stay.
  for (auto& [t, info] : fans) {
    int current = t, depth = 1;
    while (depth <= int(fans.size())) {
      const FlatTriangle& step = fans.at(current);
      if (!flat[step.parent]) break;
      const auto next = fans.find(step.parent);
      if (next == fans.end()) {
        depth = int(fans.size()) + 1;
        break;
      }
      current = next->first;
      ++depth;
    }
    if (depth <= int(fans.size())) info.root = current, info.depth = depth;
  }

  // Per fan: the direction away from the proper triangle across the root's
  // long edge, and the width, from the altitudes of the proper triangles
  // around the fan's middle corners and across its long edge.
  struct FanMove {
    Vector3 direction;
    double altitude = -1;
  };
  std::unordered_map<int, FanMove> moves;
  for (const auto& [t, info] : fans) {
    if (info.root < 0) continue;
    FanMove& move = moves[info.root];
    if (move.altitude < 0) {
      const FlatTriangle& root = fans.at(info.root);
      const int* corners = &triangles[3 * info.root];
      const int m = std::find(corners, corners + 3, root.middle) - corners;
      const Vector3& a = positions[corners[(m + 1) % 3]];
      Vector3 along = positions[corners[(m + 2) % 3]] - a;
      Unitize(along);
      const int* other = &triangles[3 * root.parent];
      int c = other[0];
      for (int k = 0; k < 3; ++k)
        if (other[k] != corners[(m + 1) % 3] && other[k] != corners[(m + 2) % 3]) c = other[k];
      const Vector3 toC = positions[c] - a;
      move.direction = -(toC - (toC * along) * along);
      Unitize(move.direction);
      move.altitude = SmallestAltitude(positions, triangles, root.parent);
    }
    for (int s : vertexTriangles.at(info.middle))
      if (!flat[s]) move.altitude = std::min(move.altitude, SmallestAltitude(positions, triangles, s));
  }

  std::vector<Vector3> widened = positions;
  std::vector<int> moved;
  for (const auto& [t, info] : fans) {
    if (info.root < 0) continue;
    const FanMove& move = moves.at(info.root);
    widened[info.middle] += (kWidth * move.altitude * info.depth) * move.direction;
    moved.push_back(info.middle);
  }
  if (moved.empty()) return {};
  for (int v : moved) widened[v] = RoundedToFloat(widened[v]);

  // Every proper triangle around a moved corner keeps its side, and every
  // widened triangle is no longer flat and faces the way of the triangle
  // across its long edge.
  for (int v : moved)
    for (int s : vertexTriangles.at(v)) {
      const Vector3 after = AreaVector(widened, triangles, s);
      if (!flat[s]) {
        const Vector3 before = AreaVector(positions, triangles, s);
        if (after * before <= kMinTurnCosine * Norm(after) * Norm(before)) return {};
        continue;
      }
      const auto info = fans.find(s);
      if (info == fans.end() || info->second.root < 0) continue;
      if (Flat(widened, triangles, s) || after * AreaVector(widened, triangles, info->second.parent) <= 0) return {};
    }
  return widened;
}

std::unique_ptr<const Surface> WidenedSurface(const Surface& surface) {
  std::vector<Vector3> positions;
  positions.reserve(surface.vertices.size());
  for (std::size_t v = 0; v < surface.vertices.size(); ++v) positions.push_back(surface.Position(int(v)));
  const std::vector<Vector3> widened = WidenCollinearTriangles(positions, surface.orientTriangles);
  if (widened.empty()) return nullptr;
  auto copy = std::make_unique<Surface>(surface);
  for (std::size_t v = 0; v < widened.size(); ++v) {
    copy->vertices[v].x = float(widened[v][0]);
    copy->vertices[v].y = float(widened[v][1]);
    copy->vertices[v].z = float(widened[v][2]);
  }
  copy->Orient(copy->orientTriangles);
  return copy;
}

}  // namespace loomik
