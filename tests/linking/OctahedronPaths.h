#pragma once

// A regular octahedron with hand-made arc paths, level cycles and loops on
// it, for the polygon builders of the linking stage.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mesh/Surface.h"
#include "reeb/ReebGraphElements.h"
#include "support/MeshFixtures.h"

namespace loomik::testing {

/// Vertices of the octahedron: the poles on the z axis and the equator
/// counterclockwise from the x axis. Heights run along z.
enum OctahedronVertex { kTop = 0, kBottom = 1, kE1 = 2, kE2 = 3, kE3 = 4, kE4 = 5 };

/// The octahedron |x| + |y| + |z| = 1, oriented outwards.
inline const char* OctahedronOff() {
  return "OFF\n6 8 0\n0 0 1\n0 0 -1\n1 0 0\n0 1 0\n-1 0 0\n0 -1 0\n"
         "3 0 2 3\n3 0 3 4\n3 0 4 5\n3 0 5 2\n3 1 3 2\n3 1 4 3\n3 1 5 4\n3 1 2 5\n";
}

/// The octahedron read with scale 1, and helpers to name points on it.
class OctahedronPaths : public ::testing::Test {
 protected:
  void SetUp() override { ReadOffText(OctahedronOff(), data, 1.0f); }

  const Surface& mesh() const { return data.mesh; }
  Vector3 P(int v) const { return mesh().Position(v); }
  int Edge(int a, int b) const { return mesh().EdgeIndex(a, b).first; }
  /// The point at fraction t from a to b inside edge (a, b), with its type.
  std::pair<Vector3, PointType> OnEdge(int a, int b, double t) const {
    return {(1 - t) * P(a) + t * P(b), {Edge(a, b), PointKind::kEdge}};
  }
  std::pair<Vector3, PointType> AtVertex(int v) const { return {P(v), {v, PointKind::kVertex}}; }

  /// Appends simplified arc {lower, upper} with the path through `points`
  /// (from the upper vertex down to the lower one) and returns its index.
  int AddArc(int lower, int upper, const std::vector<std::pair<Vector3, PointType>>& points) {
    arcs.push_back({lower, upper, int(arcs.size()) + 1});
    paths.emplace_back();
    types.emplace_back();
    for (const auto& [p, type] : points) {
      paths.back().points.push_back(p);
      types.back().push_back(type);
    }
    return int(arcs.size()) - 1;
  }

  /// The loop that starts at `base` and runs along `loopArcs` in order.
  ReebLoop Loop(int base, const std::vector<int>& loopArcs, int pathType = 0) const {
    ReebLoop loop;
    loop.pathType = pathType;
    int node = base;
    for (const int a : loopArcs) {
      loop.nodes.push_back(node);
      loop.arcs.push_back(a);
      node = node == arcs[a].lowerNode ? arcs[a].upperNode : arcs[a].lowerNode;
    }
    loop.nodes.push_back(node);
    return loop;
  }

  MeshData data;
  std::vector<SimplifiedArc> arcs;
  std::vector<Polygon> paths;
  std::vector<std::vector<PointType>> types;
};

}  // namespace loomik::testing
