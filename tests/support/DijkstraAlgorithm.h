#pragma once

#include <vector>

#include "support/FibonacciHeap.h"

namespace loomik::DijkstraAlgorithm {

/// Single-source shortest paths from node `srcIndex` over the arcs of
/// `nodes` (node i has data i), with a Fibonacci heap. Nodes in
/// `unTouchedState` are unvisited; every node the search finishes is left in
/// `scannedState`, detached from the heap. For every reached node v,
/// parentVertex[v] and parentEdge[v] give the node and the edge id it was
/// reached by (-1 for the source); of several shortest paths the one found
/// first is kept. distance[i] receives the key of every node i: its distance
/// when reached, the key it had before otherwise. The three arrays are grown
/// to the node count when shorter; entries of unreached nodes are kept.
void DijkstraShortestPath(int srcIndex, std::vector<FibonacciHeap::Node>& nodes,
                          FibonacciHeap::State unTouchedState, FibonacciHeap::State scannedState,
                          std::vector<int>& parentVertex, std::vector<int>& parentEdge,
                          std::vector<float>& distance);

}  // namespace loomik::DijkstraAlgorithm
