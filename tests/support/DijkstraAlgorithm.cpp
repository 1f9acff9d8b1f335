/*
 * Runs a shortest path search in which the graph nodes are themselves the heap items, so their
 * state and key fields carry the search. Starting at the source, each scanned node relaxes the
 * arcs in its incomingEdges from head to tail, so the paths grow against the arc direction. The
 * final keys are then copied out as distances.
 */
#include "support/DijkstraAlgorithm.h"

#include <limits>

namespace loomik::DijkstraAlgorithm {

using FibonacciHeap::Node;

void DijkstraShortestPath(int srcIndex, std::vector<Node>& nodes, FibonacciHeap::State unTouchedState,
                          FibonacciHeap::State scannedState, std::vector<int>& parentVertex,
                          std::vector<int>& parentEdge, std::vector<float>& distance) {
  const std::size_t n = nodes.size();
  if (parentVertex.size() < n) parentVertex.resize(n, -1);
  if (parentEdge.size() < n) parentEdge.resize(n, -1);
  if (distance.size() < n) distance.resize(n, 0.0f);

  FibonacciHeap::FibonacciHeap heap;
  Node* source = &nodes[std::size_t(srcIndex)];
  source->state = FibonacciHeap::LABELED;
  source->key = 0;
  heap.insertVertex(source);
  parentVertex[std::size_t(srcIndex)] = -1;
  parentEdge[std::size_t(srcIndex)] = -1;
  distance[std::size_t(srcIndex)] = 0;

  constexpr float kUnreachable = std::numeric_limits<float>::max();
  while (!heap.isEmpty()) {
    Node* v = heap.deleteMin();
    if (v->key == kUnreachable) break;
    v->state = scannedState;
    for (FibonacciHeap::Edge* arc : v->incomingEdges) {
      Node* u = arc->tail;
      // A scanned node is never reopened, so its key is final only if no arc length is negative.
      if (u->state == scannedState) continue;
      const float d = v->key + arc->length;
      if (u->state == unTouchedState) {
        u->state = FibonacciHeap::LABELED;
        u->pred = v;
        u->key = d;
        heap.insertVertex(u);
      } else if (u->key > d) {
        u->pred = v;
        // decreaseKey sets the key itself and moves the node: with u at 5, v at 2 and an arc of
        // length 2, u drops to 4.
        heap.decreaseKey(d, u);
      } else {
        continue;
      }
      parentVertex[std::size_t(u->data)] = v->data;
      parentEdge[std::size_t(u->data)] = arc->edgeIndex;
    }
  }
  // Leave every node detached, so that the next search can insert it again.
  while (!heap.isEmpty()) heap.deleteMin();

  for (std::size_t i = 0; i < n; ++i) distance[i] = nodes[i].key;
}

}  // namespace loomik::DijkstraAlgorithm
