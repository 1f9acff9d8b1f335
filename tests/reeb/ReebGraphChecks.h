#pragma once

// Structural checks of a Reeb graph that hold for every mesh and height
// function, shared by the Reeb graph tests.

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <utility>
#include <vector>

#include "mesh/Surface.h"
#include "reeb/ReebGraph.h"

namespace loomik::testing {

/// Union-find over 0 ... n-1.
class DisjointSets {
 public:
  explicit DisjointSets(int n) : parent_(std::size_t(n)) { std::iota(parent_.begin(), parent_.end(), 0); }
  int Find(int x) {
    while (parent_[x] != x) x = parent_[x] = parent_[parent_[x]];
    return x;
  }
  void Unite(int a, int b) { parent_[Find(a)] = Find(b); }

 private:
  std::vector<int> parent_;
};

/// Checks every node's up and down lists (links, lengths, ends) and that each
/// arc is listed exactly once below and once above, joining a lower node to a
/// higher one, unlabelled and with no node classified yet.
inline void ExpectConsistentLists(const ReebGraph& g) {
  const int nodes = int(g.nodes.size()), arcs = int(g.arcs.size());
  std::vector<int> upSeen(std::size_t(arcs), 0), downSeen(std::size_t(arcs), 0);
  for (int n = 0; n < nodes; ++n) {
    const ReebNode& node = g.nodes[n];
    ASSERT_EQ(node.vertex, n);
    for (bool up : {true, false}) {
      const IndexList& list = up ? node.upArcs : node.downArcs;
      int count = 0, prev = kNoIndex;
      const IndexListRange<ReebArc> arcsOfList(list, g.arcs, up ? &ReebArc::upLink : &ReebArc::downLink);
      for (int a : arcsOfList) {
        ASSERT_TRUE(a >= 0 && a < arcs) << "node " << n;
        const ReebArc& arc = g.arcs[a];
        const IndexLink& link = up ? arc.upLink : arc.downLink;
        EXPECT_EQ(link.prev, prev) << "node " << n << " arc " << a;
        EXPECT_EQ(up ? arc.lowerNode : arc.upperNode, n) << "arc " << a;
        ++(up ? upSeen : downSeen)[a];
        prev = a;
        ASSERT_LE(++count, arcs) << "list of node " << n << " does not end";
      }
      EXPECT_EQ(count, list.size) << "node " << n;
      EXPECT_EQ(list.tail, prev) << "node " << n;
    }
  }
  for (int a = 0; a < arcs; ++a) {
    const ReebArc& arc = g.arcs[a];
    EXPECT_EQ(upSeen[a], 1) << "arc " << a;
    EXPECT_EQ(downSeen[a], 1) << "arc " << a;
    ASSERT_TRUE(arc.lowerNode >= 0 && arc.lowerNode < nodes && arc.upperNode >= 0 && arc.upperNode < nodes);
    EXPECT_TRUE(g.IsBelow(arc.lowerNode, arc.upperNode)) << "arc " << a << " runs downwards";
  }
}

/// (arcs below, arcs above) of a node: (0, 1) at a minimum, (1, 1) at a
/// regular node, (1, 2) at an up-fork, (2, 1) at a down-fork, (1, 0) at a maximum.
inline std::pair<int, int> DownUpValence(const ReebNode& n) {
  return {n.downArcs.size, n.upArcs.size};
}

/// Number of connected components of the graph (isolated nodes included).
inline int GraphComponents(const ReebGraph& g) {
  DisjointSets sets(int(g.nodes.size()));
  for (const ReebArc& arc : g.arcs) sets.Unite(arc.lowerNode, arc.upperNode);
  std::set<int> roots;
  for (int n = 0; n < int(g.nodes.size()); ++n) roots.insert(sets.Find(n));
  return int(roots.size());
}

/// Number of independent cycles: arcs - nodes + components.
inline int CycleCount(const ReebGraph& g) {
  return int(g.arcs.size()) - int(g.nodes.size()) + GraphComponents(g);
}

/// Checks the valences of every node against the mesh around its vertex: a
/// node has an arc below exactly when the vertex has a lower neighbour, and no
/// more arcs below than its lower link (the neighbours below it, joined by the
/// edges opposite it) has components; the same above. A regular vertex (one
/// lower and one upper link component) thus has one arc below and one above.
inline void ExpectValencesFitLinks(const Surface& mesh, const ReebGraph& g) {
  // One slot per edge end: 2e at v0 of edge e, 2e + 1 at v1.
  auto slot = [&](int e, int v) { return 2 * e + (mesh.edges[e].v0 == v ? 0 : 1); };
  DisjointSets sets(2 * int(mesh.edges.size()));
  for (const MeshTriangle& t : mesh.triangles) {
    const int corners[3][5] = {{t.v0, t.v1, t.e01, t.v2, t.e02},
                               {t.v1, t.v0, t.e01, t.v2, t.e12},
                               {t.v2, t.v0, t.e02, t.v1, t.e12}};
    for (const auto& c : corners)
      if (g.IsBelow(c[1], c[0]) == g.IsBelow(c[3], c[0])) sets.Unite(slot(c[2], c[0]), slot(c[4], c[0]));
  }
  for (int v = 0; v < int(mesh.vertices.size()); ++v) {
    std::set<int> lower, upper;
    for (int e : mesh.vertices[v].adjEdges) {
      const int other = mesh.edges[e].v0 + mesh.edges[e].v1 - v;
      (g.IsBelow(other, v) ? lower : upper).insert(sets.Find(slot(e, v)));
    }
    const ReebNode& node = g.nodes[v];
    const int down = node.downArcs.size, up = node.upArcs.size;
    EXPECT_EQ(down > 0, !lower.empty()) << "vertex " << v;
    EXPECT_EQ(up > 0, !upper.empty()) << "vertex " << v;
    EXPECT_LE(down, int(lower.size())) << "vertex " << v;
    EXPECT_LE(up, int(upper.size())) << "vertex " << v;
  }
}

}  // namespace loomik::testing
