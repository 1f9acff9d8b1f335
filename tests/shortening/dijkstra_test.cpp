#include "support/DijkstraAlgorithm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <tuple>

#include "support/SearchGraph.h"
#include "shortening/ShortestPathSearch.h"

namespace loomik {
namespace {

using Edges = std::vector<std::pair<int, int>>;
constexpr float kInf = std::numeric_limits<float>::max();

/// Plain Dijkstra with a binary heap and lazy deletion: distances only.
std::vector<float> ReferenceDistances(int n, const Edges& edges, const std::vector<float>& w, int src) {
  std::vector<std::vector<std::pair<int, float>>> adj(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < edges.size(); ++i) {
    adj[std::size_t(edges[i].first)].emplace_back(edges[i].second, w[i]);
    adj[std::size_t(edges[i].second)].emplace_back(edges[i].first, w[i]);
  }
  std::vector<float> dist(std::size_t(n), kInf);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  dist[std::size_t(src)] = 0;
  queue.emplace(0.0f, src);
  while (!queue.empty()) {
    const auto [d, v] = queue.top();
    queue.pop();
    if (d > dist[std::size_t(v)]) continue;
    for (const auto& [u, len] : adj[std::size_t(v)]) {
      if (d + len < dist[std::size_t(u)]) {
        dist[std::size_t(u)] = d + len;
        queue.emplace(d + len, u);
      }
    }
  }
  return dist;
}

struct SearchResult {
  std::vector<int> parentVertices, parentEdges;
  std::vector<float> distance;
};

SearchResult Search(SearchGraph& graph, int src) {
  graph.ResetStates(FibonacciHeap::UNLABELED);
  SearchResult r;
  DijkstraAlgorithm::DijkstraShortestPath(src, graph.nodes(), FibonacciHeap::UNLABELED, FibonacciHeap::SCANNED,
                                          r.parentVertices, r.parentEdges, r.distance);
  return r;
}

struct RandomGraphCase {
  int nodes;
  int edges;
  unsigned seed;
};

class DijkstraRandomGraphs : public ::testing::TestWithParam<RandomGraphCase> {};

// Integer weights keep every float sum exact, so distances must match the
// reference bit for bit. Every source is searched in turn on the same nodes,
// as the shortening does with its base vertices. Sparse cases leave nodes
// unreached, which must keep their old keys and parents.
TEST_P(DijkstraRandomGraphs, MatchReferenceAndFormShortestPathTrees) {
  const RandomGraphCase c = GetParam();
  std::mt19937 rng(c.seed);
  Edges edges;
  std::vector<float> weights;
  for (int i = 0; i < c.edges; ++i) {
    const int a = int(rng() % unsigned(c.nodes)), b = int(rng() % unsigned(c.nodes));
    if (a == b) continue;
    edges.emplace_back(a, b);  // parallel edges are kept on purpose
    weights.push_back(float(1 + rng() % 8));
  }
  SearchGraph graph(c.nodes, edges, weights);

  for (int src = 0; src < c.nodes; ++src) {
    SCOPED_TRACE(src);
    const std::vector<float> expected = ReferenceDistances(c.nodes, edges, weights, src);
    std::vector<float> keysBefore;
    for (const FibonacciHeap::Node& n : graph.nodes()) keysBefore.push_back(n.key);
    SearchResult r;
    r.parentVertices.assign(std::size_t(c.nodes), -7);
    r.parentEdges.assign(std::size_t(c.nodes), -7);
    graph.ResetStates(FibonacciHeap::UNLABELED);
    DijkstraAlgorithm::DijkstraShortestPath(src, graph.nodes(), FibonacciHeap::UNLABELED, FibonacciHeap::SCANNED,
                                            r.parentVertices, r.parentEdges, r.distance);

    EXPECT_EQ(r.parentVertices[std::size_t(src)], -1);
    EXPECT_EQ(r.parentEdges[std::size_t(src)], -1);
    for (int v = 0; v < c.nodes; ++v) {
      const std::size_t vi = std::size_t(v);
      const FibonacciHeap::Node& node = graph.nodes()[vi];
      EXPECT_EQ(node.parent, nullptr);
      EXPECT_EQ(node.leftSibling, nullptr);
      EXPECT_EQ(node.rightSibling, nullptr);
      if (expected[vi] == kInf) {
        EXPECT_EQ(node.state, FibonacciHeap::UNLABELED);
        EXPECT_EQ(r.distance[vi], keysBefore[vi]);
        EXPECT_EQ(r.parentVertices[vi], -7);
        continue;
      }
      ASSERT_EQ(node.state, FibonacciHeap::SCANNED);
      ASSERT_EQ(r.distance[vi], expected[vi]);
      if (v == src) continue;
      // The parent edge joins the parent and v, and the distances agree with it.
      const int e = r.parentEdges[vi], p = r.parentVertices[vi];
      ASSERT_GE(e, 0);
      const auto [a, b] = edges[std::size_t(e)];
      EXPECT_TRUE((a == p && b == v) || (a == v && b == p));
      EXPECT_EQ(r.distance[std::size_t(p)] + weights[std::size_t(e)], r.distance[vi]);
      EXPECT_EQ(node.pred, &graph.nodes()[std::size_t(p)]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Dijkstra, DijkstraRandomGraphs,
                         ::testing::Values(RandomGraphCase{60, 400, 1}, RandomGraphCase{120, 300, 2},
                                           RandomGraphCase{200, 190, 3}, RandomGraphCase{40, 600, 4}));

TEST(Dijkstra, EqualPathsKeepTheOneFoundFirst) {
  // Two paths of length 2 from 0 to 3: through 1 (edges 0, 2) and through 2
  // (edges 1, 3). Node 1 is reached first and scanned first, so 3 keeps it.
  // With the order of the edges out of 0 swapped, node 2 wins instead.
  const Edges diamond = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
  const Edges swapped = {{0, 2}, {0, 1}, {1, 3}, {2, 3}};
  const std::vector<float> ones(4, 1.0f);
  for (const auto& [edges, parent] : {std::pair{diamond, 1}, std::pair{swapped, 2}}) {
    SearchGraph graph(4, edges, ones);
    const SearchResult r = Search(graph, 0);
    EXPECT_EQ(r.distance[3], 2.0f);
    EXPECT_EQ(r.parentVertices[3], parent);
  }
}

TEST(Dijkstra, IsolatedSourceScansOnlyItself) {
  SearchGraph graph(4, {{0, 1}, {1, 2}}, {1.0f, 1.0f});
  const SearchResult r = Search(graph, 3);
  EXPECT_EQ(r.distance[3], 0.0f);
  EXPECT_EQ(r.parentVertices[3], -1);
  EXPECT_EQ(r.parentEdges[3], -1);
  EXPECT_EQ(graph.nodes()[3].state, FibonacciHeap::SCANNED);
  for (int v = 0; v < 3; ++v) {
    EXPECT_EQ(graph.nodes()[std::size_t(v)].state, FibonacciHeap::UNLABELED);
    EXPECT_EQ(r.distance[std::size_t(v)], kInf);  // the initial key
  }
}

struct TieCase {
  const char* name;
  int nodes;
  Edges edges;
  std::vector<float> weights;
};

/// A grid of nu x nv nodes closed into a torus, every edge of length 1:
/// nearly every node is reached by several shortest paths at once.
TieCase TorusGrid(int nu, int nv) {
  TieCase c{"torus grid", nu * nv, {}, {}};
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const int v = i * nv + j;
      c.edges.emplace_back(v, i * nv + (j + 1) % nv);
      c.edges.emplace_back(v, ((i + 1) % nu) * nv + j);
      c.edges.emplace_back(v, ((i + 1) % nu) * nv + (j + 1) % nv);
    }
  c.weights.assign(c.edges.size(), 1.0f);
  return c;
}

/// Random edges (parallel ones kept) with weights 1 or 2, many ties; some
/// nodes stay unreached.
TieCase RandomTies(int nodes, int edges, unsigned seed) {
  TieCase c{"random", nodes, {}, {}};
  std::mt19937 rng(seed);
  for (int i = 0; i < edges; ++i) {
    const int a = int(rng() % unsigned(nodes)), b = int(rng() % unsigned(nodes));
    if (a == b) continue;
    c.edges.emplace_back(a, b);
    c.weights.push_back(float(1 + rng() % 2));
  }
  return c;
}

// The compact search must break every tie as the search over the heap nodes
// does: the same parents, the same distances of the nodes reached, for
// every source in turn, and a tree order with every node after
// its parent.
TEST(ShortestPathSearch, SameTreesAsTheHeapNodeSearch) {
  for (const TieCase& c : {TorusGrid(12, 9), TorusGrid(30, 2), RandomTies(150, 260, 5), RandomTies(80, 900, 6)}) {
    SCOPED_TRACE(c.name);
    SearchGraph graph(c.nodes, c.edges, c.weights);
    ShortestPathSearch search(c.nodes, c.edges, c.weights);
    for (int src = 0; src < c.nodes; ++src) {
      SCOPED_TRACE(src);
      const SearchResult expected = Search(graph, src);  // unreached nodes get parents -1
      search.Run(src);
      for (int v = 0; v < c.nodes; ++v) {
        const std::size_t vi = std::size_t(v);
        ASSERT_EQ(search.parentVertex(v), expected.parentVertices[vi]) << v;
        ASSERT_EQ(search.parentEdge(v), expected.parentEdges[vi]) << v;
        if (search.reached(v)) {
          ASSERT_EQ(search.distance(v), expected.distance[vi]) << v;
        }
      }

      std::vector<char> seen(std::size_t(c.nodes), 0);
      ASSERT_FALSE(search.treeOrder().empty());
      EXPECT_EQ(search.treeOrder().front(), src);
      for (int v : search.treeOrder()) {
        if (v != src) {
          EXPECT_TRUE(seen[std::size_t(search.parentVertex(v))]);
        }
        seen[std::size_t(v)] = 1;
      }
      for (int v = 0; v < c.nodes; ++v)
        EXPECT_EQ(seen[std::size_t(v)] != 0, search.reached(v));
    }
  }
}

// The search's records start out as zero bits on memory it never writes
// first: the zeroed arrays must read zero at every size, also where the
// memory of a freed array of the same size is handed out again, and a
// search over a graph large enough for its records to be mapped from the
// system must still give the reference search's trees.
TEST(ShortestPathSearch, ZeroedArraysAndLargeGraphsStartFresh) {
  for (const std::size_t count : {std::size_t(10), std::size_t(1) << 20, std::size_t(3) << 20}) {
    SCOPED_TRACE(count);
    { std::vector<int, LargeArrayAllocator<int>> dirty(count, -1); }
    { UnsetLargeArray<int> dirty(count, 0x5a5a5a5a); }
    ZeroedLargeArray<int> zeroed(count);
    EXPECT_TRUE(std::all_of(zeroed.begin(), zeroed.end(), [](int x) { return x == 0; }));
    zeroed.back() = 7;
    const ZeroedLargeArray<int> copy = zeroed;
    EXPECT_EQ(copy.back(), 7);
    EXPECT_EQ(copy.front(), 0);
  }

  const TieCase c = TorusGrid(600, 500);  // 300k records of 16 bytes
  SearchGraph graph(c.nodes, c.edges, c.weights);
  ShortestPathSearch search(c.nodes, c.edges, c.weights);
  for (const int src : {0, 123457}) {
    SCOPED_TRACE(src);
    const SearchResult expected = Search(graph, src);
    search.Run(src);
    for (int v = 0; v < c.nodes; ++v) {
      const std::size_t vi = std::size_t(v);
      ASSERT_EQ(search.parentVertex(v), expected.parentVertices[vi]) << v;
      ASSERT_EQ(search.parentEdge(v), expected.parentEdges[vi]) << v;
      ASSERT_EQ(search.distance(v), expected.distance[vi]) << v;
    }
  }
}

// A search stopped at a radius finishes exactly the nodes within it, with
// the parents and distances of the whole search, in the whole search's
// order, and the classes it keeps of the tree paths and loops are those of
// the whole search. Stopped and whole searches alternate, so a search also
// starts clean after one that left nodes in the heap.
TEST(ShortestPathSearch, StoppedAtARadiusFinishesWhatTheWholeSearchFinishesFirst) {
  for (const TieCase& c : {TorusGrid(12, 9), RandomTies(150, 260, 5), RandomTies(80, 900, 6)}) {
    SCOPED_TRACE(c.name);
    ShortestPathSearch whole(c.nodes, c.edges, c.weights);
    ShortestPathSearch search(c.nodes, c.edges, c.weights);
    // Random classes of one word on the edges, a few of them zero.
    std::mt19937 random(7);
    std::vector<std::uint64_t> edgeClasses(c.edges.size());
    for (std::uint64_t& bits : edgeClasses) bits = random() % 4 == 0 ? 0 : random();
    std::vector<std::uint64_t> wholeClasses(std::size_t(c.nodes));
    search.TrackPathClasses(edgeClasses.data(), 1);
    for (int src = 0; src < c.nodes; ++src) {
      SCOPED_TRACE(src);
      whole.Run(src);
      const float radius = float(src % 4);  // integer distances: nodes lie exactly on the radius
      search.Run(src, radius);
      std::size_t finished = 0;
      for (int v = 0; v < c.nodes; ++v) {
        const bool within = whole.reached(v) && whole.distance(v) <= radius;
        ASSERT_EQ(search.finished(v), within) << v;
        if (!within) continue;
        ++finished;
        ASSERT_EQ(search.parentVertex(v), whole.parentVertex(v)) << v;
        ASSERT_EQ(search.distance(v), whole.distance(v)) << v;
      }
      ASSERT_EQ(search.treeOrder().size(), finished);
      EXPECT_TRUE(std::equal(search.treeOrder().begin(), search.treeOrder().end(), whole.treeOrder().begin()));
      // The classes it kept: each finished node's tree path has the class
      // the whole search gives it, and the loop edges are exactly the edges
      // with both ends finished whose loop has a nonzero class, each once,
      // with its ends as given.
      AccumulatePathClasses(whole, edgeClasses.data(), 1, wholeClasses.data());
      std::vector<std::pair<int, int>> expected;  // (edge, first end)
      for (std::size_t e = 0; e < c.edges.size(); ++e) {
        const auto [a, b] = c.edges[e];
        if (search.finished(a) && search.finished(b) &&
            (wholeClasses[std::size_t(a)] ^ wholeClasses[std::size_t(b)] ^ edgeClasses[e]) != 0)
          expected.emplace_back(int(e), a);
      }
      for (int v : search.treeOrder()) ASSERT_EQ(*search.PathClass(v), wholeClasses[std::size_t(v)]) << v;
      std::vector<std::pair<int, int>> kept;
      for (const ShortestPathSearch::EdgeEnds& e : search.NonzeroLoopEdges()) {
        EXPECT_EQ(std::pair(e.a, e.b), c.edges[std::size_t(e.edge)]) << e.edge;
        kept.emplace_back(e.edge, e.a);
      }
      std::sort(kept.begin(), kept.end());
      EXPECT_EQ(kept, expected);

      if (src % 2 == 0) continue;  // left stopped for the next search
      search.Run(src);
      EXPECT_FALSE(search.stopped());
      EXPECT_EQ(search.treeOrder(), whole.treeOrder());
      for (int v = 0; v < c.nodes; ++v) ASSERT_EQ(search.parentEdge(v), whole.parentEdge(v)) << v;
    }
  }
}

// A stopped search saved, left while other searches run, and resumed to a
// larger radius (or to the end) finishes what a search run at once to that
// radius finishes, in the same order, with the same parents: its heap is
// put back as it was, so ties pop in the same order, and the classes it
// keeps (made again from its tree) are those of the search run at once. A
// search saved when it was complete resumes to itself. The same holds for a
// search kept as it was and grown on (Continue), on a search made by Fresh
// from another (the arcs shared) while that one runs other searches.
TEST(ShortestPathSearch, ResumedSearchesFinishWhatOneSearchFinishes) {
  const float kInf = std::numeric_limits<float>::infinity();
  for (const TieCase& c : {TorusGrid(12, 9), RandomTies(150, 260, 5), RandomTies(80, 900, 6)}) {
    SCOPED_TRACE(c.name);
    ShortestPathSearch once(c.nodes, c.edges, c.weights);
    ShortestPathSearch search(c.nodes, c.edges, c.weights);
    ShortestPathSearch kept = search.Fresh();
    std::mt19937 random(11);
    std::vector<std::uint64_t> edgeClasses(c.edges.size());
    for (std::uint64_t& bits : edgeClasses) bits = random() % 4 == 0 ? 0 : random();
    for (ShortestPathSearch* tracking : {&once, &search, &kept}) tracking->TrackPathClasses(edgeClasses.data(), 1);
    for (int src = 0; src < c.nodes; src += 7) {
      SCOPED_TRACE(src);
      std::vector<ShortestPathSearch::Saved> saved;
      for (float radius : {1.0f, 2.0f, 3.0f, kInf}) {
        if (saved.empty()) {
          search.Run(src, radius);
          kept.Run(src, radius);
        } else {
          search.Run((src + 1) % c.nodes, 1);  // another search in between
          search.Resume(saved.back(), radius);
          kept.Continue(radius);
        }
        saved.push_back(search.Save());
        once.Run(src, radius);
        for (const ShortestPathSearch* grown : {&search, &kept}) {
          ASSERT_EQ(grown->treeOrder(), once.treeOrder()) << radius;
          ASSERT_EQ(grown->stopped(), once.stopped());
          for (int v = 0; v < c.nodes; ++v) {
            ASSERT_EQ(grown->finished(v), once.finished(v)) << v;
            ASSERT_EQ(grown->reached(v), once.reached(v)) << v;
            if (!grown->reached(v)) continue;
            ASSERT_EQ(grown->parentEdge(v), once.parentEdge(v)) << v;
            ASSERT_EQ(grown->distance(v), once.distance(v)) << v;
            if (grown->finished(v)) {
              ASSERT_EQ(*grown->PathClass(v), *once.PathClass(v)) << v;
            }
          }
          ASSERT_EQ(grown->NonzeroLoopEdges().size(), once.NonzeroLoopEdges().size());
          for (std::size_t i = 0; i < once.NonzeroLoopEdges().size(); ++i) {
            const ShortestPathSearch::EdgeEnds &got = grown->NonzeroLoopEdges()[i], &want = once.NonzeroLoopEdges()[i];
            ASSERT_EQ(std::tuple(got.edge, got.a, got.b), std::tuple(want.edge, want.a, want.b)) << i;
          }
        }
      }
      // A smaller radius than the saved one does not undo what it finished.
      search.Resume(saved[1], 1.0f);
      once.Run(src, 2.0f);
      EXPECT_EQ(search.treeOrder(), once.treeOrder());
    }
  }
}

// Grown distance by distance (FinishNearest) until some nodes are finished,
// a stopped search finishes those nodes and everything the whole search
// finishes before them, with the same parents, in the same order: a prefix
// of the whole search that ends with all nodes of one distance. Nodes the
// search cannot reach let it run to the end.
TEST(ShortestPathSearch, GrownUntilNodesAreFinishedIsAPrefixOfTheWholeSearch) {
  auto growUntilFinished = [](ShortestPathSearch& search, const std::vector<int>& nodes) {
    auto done = [&] { return std::all_of(nodes.begin(), nodes.end(), [&](int v) { return search.finished(v); }); };
    while (!done() && search.FinishNearest()) {
    }
  };
  for (const TieCase& c : {TorusGrid(12, 9), RandomTies(150, 260, 5)}) {
    SCOPED_TRACE(c.name);
    ShortestPathSearch whole(c.nodes, c.edges, c.weights);
    ShortestPathSearch search(c.nodes, c.edges, c.weights);
    for (int src = 0; src < c.nodes; src += 5) {
      SCOPED_TRACE(src);
      whole.Run(src);
      const std::vector<int> wanted{(src + 17) % c.nodes, (src + 41) % c.nodes};
      search.Run(src, 1);
      growUntilFinished(search, wanted);
      const std::vector<int>& order = search.treeOrder();
      ASSERT_LE(order.size(), whole.treeOrder().size());
      EXPECT_TRUE(std::equal(order.begin(), order.end(), whole.treeOrder().begin()));
      for (int v : wanted)
        if (whole.reached(v)) {
          EXPECT_TRUE(search.finished(v)) << v;
        } else {
          EXPECT_FALSE(search.stopped());
        }
      for (int v : order) ASSERT_EQ(search.parentEdge(v), whole.parentEdge(v)) << v;
      if (search.stopped()) {
        // It stops after the last node of a distance, before the next one.
        const float last = search.distance(order.back());
        EXPECT_LT(last, whole.distance(whole.treeOrder()[order.size()]));
        EXPECT_TRUE(std::any_of(wanted.begin(), wanted.end(), [&](int v) { return search.distance(v) == last; }));
      }
    }
  }
}

}  // namespace
}  // namespace loomik
