/*
 * Ranks the path and twin points on each shared edge by their original positions, then moves the
 * copies to even spacing, which keeps the order but separates points that coincide.
 */
#include "loops/SeparatedPaths.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace loomik {

void SeparatePathsAlongSharedEdges(const Surface& mesh, ArcPathsOnMesh& paths) {
  // Whole copies keep the end vertices, which no edge entry lists, and leave the original paths
  // unchanged for ranking.
  paths.separatedArcPaths = paths.arcPaths;
  paths.separatedOffsetArcPaths = paths.offsetArcPaths;
  for (std::size_t e = 0; e < paths.edgeArcPoints.size(); ++e) {
    const std::vector<std::pair<int, int>>& onEdge = paths.edgeArcPoints[e];
    if (onEdge.empty()) continue;
    const Vector3 p0 = mesh.Position(mesh.edges[e].v0), p1 = mesh.Position(mesh.edges[e].v1);

    // Point 2k is the path point of entry k, point 2k + 1 its twin; they are
    // ranked by distance from v0, ties by number.
    const int count = 2 * int(onEdge.size());
    std::vector<std::pair<double, int>> order;
    order.reserve(count);
    for (int k = 0; k < int(onEdge.size()); ++k) {
      const auto [arc, t] = onEdge[k];
      order.emplace_back(SquaredNorm(paths.arcPaths[arc].points[t] - p0), 2 * k);
      order.emplace_back(SquaredNorm(paths.offsetArcPaths[arc].points[t] - p0), 2 * k + 1);
    }
    std::sort(order.begin(), order.end());

    // Two entries give count = 4 and w = 0.2, so the points land at 0.2, 0.4, 0.6 and 0.8, never
    // on an end vertex. Point 3 is the twin of entry 1.
    const double w = 1.0 / (count + 1);
    for (int r = 1; r <= count; ++r) {
      const int point = order[r - 1].second;
      const auto [arc, t] = onEdge[point / 2];
      std::vector<Polygon>& target = point % 2 == 0 ? paths.separatedArcPaths : paths.separatedOffsetArcPaths;
      target[arc].points[t] = p1 * (r * w) + p0 * (1 - r * w);
    }
  }
}

}  // namespace loomik
