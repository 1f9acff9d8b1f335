#include "output/LoopWalk.h"

#include <algorithm>
#include <utility>
#include <map>
#include <string>

namespace loomik {

std::vector<int> LoopTravelOrder(const EdgeLoop& loop, const Surface& mesh) {
  // The loop's edges at each of its vertices, by increasing id (the loop is
  // walked in id order).
  std::map<int, std::vector<int>> edgesAt;
  for (int e : loop) {
    edgesAt[mesh.edges[e].v0].push_back(e);
    edgesAt[mesh.edges[e].v1].push_back(e);
  }
  if (edgesAt.empty()) return {};
  for (const auto& [vertex, edges] : edgesAt)
    if (edges.size() % 2 != 0) return {};

  // Hierholzer's algorithm: walk on along unused edges; a vertex with none
  // left is final and goes to the circuit, which so comes out backwards.
  std::map<int, std::size_t> nextAt;  // first edge at a vertex that may be unused
  EdgeLoop unused = loop;
  std::vector<int> stack{edgesAt.begin()->first}, circuit;
  while (!stack.empty()) {
    const int v = stack.back();
    const std::vector<int>& edges = edgesAt[v];
    std::size_t& next = nextAt[v];
    while (next < edges.size() && unused.count(edges[next]) == 0) ++next;
    if (next == edges.size()) {
      circuit.push_back(v);
      stack.pop_back();
      continue;
    }
    const MeshEdge& edge = mesh.edges[edges[next]];
    unused.erase(edges[next]);
    stack.push_back(edge.v0 == v ? edge.v1 : edge.v0);
  }
  // The circuit ends where it starts; a walk short of all edges means pieces.
  if (circuit.size() != loop.size() + 1) return {};
  std::reverse(circuit.begin(), circuit.end());
  circuit.pop_back();
  return circuit;
}

FatalError NotOneClosedWalk(const char* kind, std::size_t index) {
  return FatalError({"ERROR: " + std::string(kind) + " loop " + std::to_string(index) + " is not one closed walk"},
                    kExitInternal);
}

void CheckClosedWalks(const std::vector<EdgeLoop>& handleLoops, const std::vector<EdgeLoop>& tunnelLoops,
                      const Surface& mesh) {
  for (const auto& [kind, loops] : {std::make_pair("handle", &handleLoops), std::make_pair("tunnel", &tunnelLoops)})
    for (std::size_t i = 0; i < loops->size(); ++i)
      if (LoopTravelOrder((*loops)[i], mesh).empty()) throw NotOneClosedWalk(kind, i);
}

}  // namespace loomik
