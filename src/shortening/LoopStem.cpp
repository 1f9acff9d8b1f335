/*
 * Peels dead ends off an edge set: a stack holds vertices of degree one, and dropping the edge at
 * one may expose the next, so a set without cycles ends up empty.
 */
#include <map>
#include <vector>

#include "shortening/ShortCycles.h"

namespace loomik {

EdgeLoop RemoveLoopStem(const EdgeLoop& loop, const Surface& mesh) {
  std::map<int, std::vector<int>> edgesAt;  // vertex -> its edges in the loop
  for (int e : loop) {
    const MeshEdge& edge = mesh.edges[std::size_t(e)];
    edgesAt[edge.v0].push_back(e);
    edgesAt[edge.v1].push_back(e);
  }
  EdgeLoop kept = loop;
  std::map<int, int> degree;
  std::vector<int> ends;  // vertices that one edge of the loop reaches
  for (const auto& [v, edges] : edgesAt) {
    degree[v] = int(edges.size());
    if (edges.size() == 1) ends.push_back(v);
  }
  while (!ends.empty()) {
    const int v = ends.back();
    ends.pop_back();
    // Both ends of a lone edge are queued; the first one popped drops it and leaves the other at
    // 0.
    if (degree[v] != 1) continue;
    for (int e : edgesAt[v]) {
      if (kept.erase(e) == 0) continue;
      const MeshEdge& edge = mesh.edges[std::size_t(e)];
      const int other = edge.v0 == v ? edge.v1 : edge.v0;
      degree[v] = 0;
      if (--degree[other] == 1) ends.push_back(other);
      break;
    }
  }
  return kept;
}

}  // namespace loomik
