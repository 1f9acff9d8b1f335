#include "loops/SeparatedPaths.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace loomik {
namespace {

/// Largest shift of the points on an edge, as a fraction of their spacing.
constexpr double kSpacingShift = 1e-6;
/// The fractional part of the golden ratio: multiples of it modulo 1 are
/// spread evenly, so neighbouring edges get unrelated shifts.
constexpr double kGoldenFraction = 0.6180339887498949;

}  // namespace

void SeparatePathsAlongSharedEdges(const _SimpleMesh& mesh, ArcPathsOnMesh& paths) {
  paths.sepPathArcOnMesh = paths.pathArcOnMesh;
  paths.sepOffsetPathArcOnMesh = paths.offsetPathArcOnMesh;
  for (std::size_t e = 0; e < paths.edgeIntersectArcs.size(); ++e) {
    const std::vector<std::pair<int, int>>& onEdge = paths.edgeIntersectArcs[e];
    if (onEdge.empty()) continue;
    const Vector3 p0 = mesh.Position(mesh.vecEdge[e].v0), p1 = mesh.Position(mesh.vecEdge[e].v1);

    // Point 2k is the path point of entry k, point 2k + 1 its twin; they are
    // ranked by distance from v0, ties by number.
    const int count = 2 * int(onEdge.size());
    std::vector<std::pair<double, int>> order;
    order.reserve(count);
    for (int k = 0; k < int(onEdge.size()); ++k) {
      const auto [arc, t] = onEdge[k];
      order.emplace_back(norm2(paths.pathArcOnMesh[arc].vecPoints[t] - p0), 2 * k);
      order.emplace_back(norm2(paths.offsetPathArcOnMesh[arc].vecPoints[t] - p0), 2 * k + 1);
    }
    std::sort(order.begin(), order.end());

    // CAD exports may hold edges that lie along one line and overlap (the
    // sides of zero-area triangles). Even spacing would put points of two
    // such edges at the same place, and the loops through them would touch;
    // a shift by a tiny edge-dependent fraction of the spacing (far below
    // any other gap, so no order along a line changes) keeps them apart.
    const double w = 1.0 / (count + 1);
    const double shift = kSpacingShift * std::fmod(double(e + 1) * kGoldenFraction, 1.0);
    for (int r = 1; r <= count; ++r) {
      const int point = order[r - 1].second;
      const auto [arc, t] = onEdge[point / 2];
      std::vector<_Polygon>& target = point % 2 == 0 ? paths.sepPathArcOnMesh : paths.sepOffsetPathArcOnMesh;
      const double at = (r + shift) * w;
      target[arc].vecPoints[t] = p1 * at + p0 * (1 - at);
    }
  }
}

}  // namespace loomik
