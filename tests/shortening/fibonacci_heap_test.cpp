/*
 * Checks a Fibonacci heap by its results and by the links it leaves in the nodes. The tests own
 * the nodes and hand the heap pointers, so parent, sibling, child and rank fields can be read
 * between calls. Small hand-built heaps pin tie handling, promotion of children, cutting and
 * consolidation; a long random run then compares the heap with a standard multimap.
 */
#include "support/FibonacciHeap.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <set>

namespace loomik {
namespace {

using FibonacciHeap::Node;

/// Nodes that stay in place while the heap links them.
std::deque<Node> MakeNodes(const std::vector<float>& keys) {
  // A deque's emplace_back leaves earlier elements where they are, so pointers to them stay valid.
  // Each node's data is its own index, which the random test uses to get from a returned node back
  // to its bookkeeping.
  std::deque<Node> nodes;
  for (std::size_t i = 0; i < keys.size(); ++i) nodes.emplace_back(int(i), keys[i]);
  return nodes;
}

void ExpectDetached(const Node& n) {
  EXPECT_EQ(n.parent, nullptr);
  EXPECT_EQ(n.leftSibling, nullptr);
  EXPECT_EQ(n.rightSibling, nullptr);
  EXPECT_EQ(n.children, nullptr);
  EXPECT_EQ(n.rank, 0);
}

TEST(FibonacciHeap, EqualKeyInsertKeepsMinimum) {
  std::deque<Node> nodes = MakeNodes({2, 2, 1});
  FibonacciHeap::FibonacciHeap heap;
  EXPECT_FALSE(heap.insertVertex(nullptr));
  EXPECT_TRUE(heap.isEmpty());
  heap.insertVertex(&nodes[0]);
  heap.insertVertex(&nodes[1]);
  // An equal key does not displace the current minimum: the second 2 leaves nodes[0] in place, and
  // only the 1 replaces it.
  EXPECT_EQ(heap.minRoot, &nodes[0]);
  heap.insertVertex(&nodes[2]);
  EXPECT_EQ(heap.minRoot, &nodes[2]);
  EXPECT_EQ(nodes[1].leftSibling, &nodes[0]);
  EXPECT_EQ(nodes[1].rightSibling, &nodes[2]);
}

TEST(FibonacciHeap, DeleteMinOfOneRootPromotesItsChildren) {
  std::deque<Node> nodes = MakeNodes({1, 5, 3, 4});
  // The children are attached before the insertion, so the heap is handed one root that already
  // carries a subtree.
  nodes[0].addChild(&nodes[1]);
  nodes[0].addChild(&nodes[2]);
  nodes[0].addChild(&nodes[3]);
  EXPECT_EQ(nodes[0].rank, 3);
  FibonacciHeap::FibonacciHeap heap;
  heap.insertVertex(&nodes[0]);

  EXPECT_EQ(heap.deleteMin(), &nodes[0]);
  ExpectDetached(nodes[0]);
  EXPECT_EQ(heap.minRoot, &nodes[2]);
  // The promoted children leave by key, 3, 4, 5, which is node order 2, 3, 1.
  EXPECT_EQ(heap.deleteMin(), &nodes[2]);
  EXPECT_EQ(heap.deleteMin(), &nodes[3]);
  EXPECT_EQ(heap.deleteMin(), &nodes[1]);
  EXPECT_TRUE(heap.isEmpty());
  for (const Node& n : nodes) ExpectDetached(n);
}

TEST(FibonacciHeap, DecreaseKeyOnRootOrChild) {
  // After the first deleteMin, keys 1..4 are consolidated into one tree:
  // 1 with children 2 and 3, and 4 under 3.
  std::deque<Node> nodes = MakeNodes({0, 1, 2, 3, 4});
  FibonacciHeap::FibonacciHeap heap;
  for (Node& n : nodes) heap.insertVertex(&n);
  ASSERT_EQ(heap.deleteMin(), &nodes[0]);
  // The checks below rely on this tree shape, so the test stops here if consolidation linked the
  // nodes differently.
  ASSERT_EQ(nodes[4].parent, &nodes[3]);

  // A root only changes its key and possibly the minimum.
  heap.decreaseKey(0.5f, &nodes[1]);
  EXPECT_EQ(nodes[1].key, 0.5f);
  EXPECT_EQ(heap.minRoot, &nodes[1]);
  EXPECT_EQ(nodes[1].rank, 2);

  // A child is cut to the root list, its parent loses a child.
  heap.decreaseKey(0.25f, &nodes[4]);
  EXPECT_EQ(nodes[4].parent, nullptr);
  EXPECT_EQ(nodes[3].rank, 0);
  EXPECT_EQ(heap.minRoot, &nodes[4]);

  // The keys are now 0.25 for node 4, 0.5 for node 1, and still 2 and 3 for nodes 2 and 3.
  const int order[] = {4, 1, 2, 3};
  for (int i : order) EXPECT_EQ(heap.deleteMin(), &nodes[std::size_t(i)]);
  EXPECT_TRUE(heap.isEmpty());
}

TEST(FibonacciHeap, RanksAboveHundredConsolidate) {
  // Two roots of 150 children each must be linked by consolidation, which
  // needs a rank slot far beyond the usual table.
  constexpr int kChildren = 150;
  std::vector<float> keys = {0, 1, 2};
  for (int i = 0; i < 2 * kChildren; ++i) keys.push_back(float(10 + i));
  std::deque<Node> nodes = MakeNodes(keys);
  // Children 0 to 149 go under node 1 and 150 to 299 under node 2; i = 150 puts node 153, key 160,
  // under node 2. Child keys start at 10, so heap order holds from the start.
  for (int i = 0; i < 2 * kChildren; ++i) nodes[std::size_t(1 + i / kChildren)].addChild(&nodes[std::size_t(3 + i)]);

  FibonacciHeap::FibonacciHeap heap;
  for (int i = 0; i < 3; ++i) heap.insertVertex(&nodes[std::size_t(i)]);
  ASSERT_EQ(heap.deleteMin(), &nodes[0]);
  EXPECT_EQ(heap.minRoot, &nodes[1]);
  EXPECT_EQ(nodes[1].rank, kChildren + 1);
  EXPECT_EQ(nodes[2].parent, &nodes[1]);

  // Keys grow with the index and none repeats, so the nodes must come out in index order.
  for (std::size_t i = 1; i < nodes.size(); ++i) ASSERT_EQ(heap.deleteMin(), &nodes[i]);
  EXPECT_TRUE(heap.isEmpty());
}

/// Random inserts, key decreases and deletions against an ordered multiset:
/// every deleteMin returns a node of smallest key, detached.
TEST(FibonacciHeap, RandomOperationsMatchAnOrderedSet) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    constexpr int kNodes = 400;
    std::deque<Node> nodes = MakeNodes(std::vector<float>(kNodes, 0.0f));
    std::vector<bool> inHeap(kNodes, false);
    std::multimap<float, int> reference;
    // Several nodes may share a key, so the entry is found by key and then by index. The lookup
    // reads the node's current key, so it must run before decreaseKey changes it.
    auto eraseFromReference = [&](int i) {
      auto range = reference.equal_range(nodes[std::size_t(i)].key);
      for (auto it = range.first; it != range.second; ++it)
        if (it->second == i) {
          reference.erase(it);
          return;
        }
    };

    FibonacciHeap::FibonacciHeap heap;
    for (int step = 0; step < 6000; ++step) {
      const int i = int(rng() % kNodes);
      const unsigned op = rng() % 3;
      if (op == 0 && !inHeap[std::size_t(i)]) {
        nodes[std::size_t(i)].key = float(rng() % 1000);  // repeated keys on purpose
        heap.insertVertex(&nodes[std::size_t(i)]);
        reference.emplace(nodes[std::size_t(i)].key, i);
        inHeap[std::size_t(i)] = true;
      } else if (op == 1 && inHeap[std::size_t(i)]) {
        eraseFromReference(i);
        // The decrease is 0 to 49, so an unchanged key is tried too. Keys remain whole numbers
        // small enough for a float to hold exactly, which lets them be compared with ==.
        const float key = nodes[std::size_t(i)].key - float(rng() % 50);
        heap.decreaseKey(key, &nodes[std::size_t(i)]);
        reference.emplace(key, i);
      } else if (op == 2 && !reference.empty()) {
        Node* out = heap.deleteMin();
        // Only the key is compared, since among equal keys the heap may return a different node
        // than the multimap lists first.
        ASSERT_EQ(out->key, reference.begin()->first);
        eraseFromReference(out->data);
        inHeap[std::size_t(out->data)] = false;
        ExpectDetached(*out);
      }
    }
    float last = -1e9f;
    while (!heap.isEmpty()) {
      Node* out = heap.deleteMin();
      EXPECT_GE(out->key, last);
      last = out->key;
      eraseFromReference(out->data);
    }
    // An entry left over here would be a node the heap never gave back.
    EXPECT_TRUE(reference.empty());
  }
}

}  // namespace
}  // namespace loomik
