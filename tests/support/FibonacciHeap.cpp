/*
 * Keeps heap-ordered trees by relinking the nodes' own pointers. Inserting a node or decreasing a
 * key does little more than append to the root list and update minRoot. deleteMin does the
 * postponed work, linking roots until no two share a rank. A node must be detached before it is
 * linked elsewhere, so moves pair remove with addChild or addSibling.
 */
#include "support/FibonacciHeap.h"

#include <algorithm>

namespace loomik::FibonacciHeap {
namespace {

/// Slots of the consolidation table before it has to grow.
constexpr std::size_t kInitialRankSlots = 100;

}  // namespace

bool Node::addChild(Node* node) {
  if (children == nullptr) {
    children = node;
    node->parent = this;
    rank = 1;
    return true;
  }
  Node* last = children->rightMostSibling();
  last->rightSibling = node;
  node->leftSibling = last;
  node->rightSibling = nullptr;
  node->parent = this;
  ++rank;
  return true;
}

bool Node::addSibling(Node* node) {
  Node* last = rightMostSibling();
  last->rightSibling = node;
  node->leftSibling = last;
  node->rightSibling = nullptr;
  node->parent = parent;
  if (parent != nullptr) ++parent->rank;
  return true;
}

bool Node::remove() {
  if (parent != nullptr) {
    --parent->rank;
    // Any sibling can serve as the entry to the child list, and an only child leaves null. The
    // sibling links are read here, so this must come before they are cleared.
    parent->children = leftSibling != nullptr ? leftSibling : rightSibling;
  }
  if (leftSibling != nullptr) leftSibling->rightSibling = rightSibling;
  if (rightSibling != nullptr) rightSibling->leftSibling = leftSibling;
  leftSibling = rightSibling = parent = nullptr;
  return true;
}

Node* Node::leftMostSibling() {
  Node* n = this;
  while (n->leftSibling != nullptr) n = n->leftSibling;
  return n;
}

Node* Node::rightMostSibling() {
  Node* n = this;
  while (n->rightSibling != nullptr) n = n->rightSibling;
  return n;
}

FibonacciHeap::FibonacciHeap() : rootListByRank(kInitialRankSlots, nullptr) {}

bool FibonacciHeap::insertVertex(Node* node) {
  if (node == nullptr) return false;
  if (minRoot == nullptr) {
    minRoot = node;
  } else {
    minRoot->addSibling(node);
    if (minRoot->key > node->key) minRoot = node;
  }
  return true;
}

Node* FibonacciHeap::deleteMin() {
  Node* const out = minRoot;

  // The children of the minimum become roots.
  Node* child = out->children != nullptr ? out->children->leftMostSibling() : nullptr;
  while (child != nullptr) {
    // remove clears rightSibling, so the next child has to be read first.
    Node* next = child->rightSibling;
    child->remove();
    out->addSibling(child);
    child = next;
  }

  Node* first = out->leftMostSibling();
  if (first == out) {
    if (out->rightSibling == nullptr) {
      out->remove();
      minRoot = nullptr;
      return out;
    }
    first = out->rightSibling;
  }
  out->remove();
  minRoot = first;
  std::fill(rootListByRank.begin(), rootListByRank.end(), nullptr);

  // Find the new minimum and link roots of equal rank.
  for (Node* root = first; root != nullptr;) {
    Node* next = root->rightSibling;
    // The minimum is updated before linking because link consults minRoot to settle ties.
    if (minRoot->key > root->key) minRoot = root;
    link(root);
    root = next;
  }
  return out;
}

void FibonacciHeap::decreaseKey(FIB_real_type key, Node* node) {
  node->key = key;
  // A child is cut without comparing it with its parent, and its own subtree moves with it.
  if (node->parent != nullptr) {
    node->remove();
    minRoot->addSibling(node);
  }
  if (minRoot->key > node->key) minRoot = node;
}

bool FibonacciHeap::link(Node* root) {
  if (slot(root->rank) == nullptr) {
    slot(root->rank) = root;
    return false;
  }
  // Equal keys keep the stored node as the parent unless the other one is
  // the minimum, so the minimum always stays a root.
  Node* winner = root;
  // Each pass joins two trees of equal rank and raises the winner's rank by one. Single roots with
  // keys 3, 1, 2, 4 end as one tree: 3 goes under 1, 4 under 2, then 2 under 1, which is stored at
  // rank 2.
  while (slot(winner->rank) != nullptr) {
    Node* other = slot(winner->rank);
    slot(winner->rank) = nullptr;
    if (other->key > winner->key || winner == minRoot) {
      other->remove();
      winner->addChild(other);
    } else {
      winner->remove();
      other->addChild(winner);
      winner = other;
    }
  }
  slot(winner->rank) = winner;
  return true;
}

Node*& FibonacciHeap::slot(int r) {
  const std::size_t i = std::size_t(r);
  // Growing may move the table, so a returned reference must not be kept across another call.
  if (i >= rootListByRank.size()) rootListByRank.resize(std::max(i + 1, 2 * rootListByRank.size()), nullptr);
  return rootListByRank[i];
}

}  // namespace loomik::FibonacciHeap
