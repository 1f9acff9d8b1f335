#include "linking/ANNSearch.h"

#include <ANN/ANN.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

namespace loomik::ANNSearch {
namespace {

/// ANN keeps the state of a search in globals (the query point, the
/// distances found so far, the shared empty leaf that annClose releases), so
/// two trees in use at once on two threads corrupt each other's searches.
/// Every use of the library, from building the tree to annClose, holds this.
std::mutex annMutex;

}  // namespace

void GetMaxDistancePoint(const std::vector<double>& xCoord, const std::vector<double>& yCoord,
                         double xRange, double yRange, int xSample, int ySample,
                         double& xMaxCoord, double& yMaxCoord) {
  xMaxCoord = 0;
  yMaxCoord = 0;
  const int pointCount = int(std::min(xCoord.size(), yCoord.size()));
  if (pointCount == 0 || xSample <= 0 || ySample <= 0) return;

  // The kd-tree only points into this storage; it must outlive the tree.
  std::vector<ANNcoord> coords(2 * std::size_t(pointCount));
  std::vector<ANNpoint> points(pointCount);
  for (int t = 0; t < pointCount; ++t) {
    coords[2 * t] = xCoord[t];
    coords[2 * t + 1] = yCoord[t];
    points[t] = &coords[2 * t];
  }
  const std::lock_guard<std::mutex> lock(annMutex);
  {
    const auto tree = std::make_unique<ANNkd_tree>(points.data(), pointCount, 2, 1, ANN_KD_SUGGEST);
    const double xStep = xRange / xSample, yStep = yRange / ySample;
    double maxDistance = 0;
    // The distance to the nearest point grows by at most the step from one
    // grid point to the next, so bounds carried from the previous row (i-1)
    // and the previous point of this row (j-1) tell which grid points cannot
    // beat the maximum; only the others are queried. The margin keeps
    // rounding on the safe side: the choice is the same as querying every
    // grid point.
    constexpr double kMargin = 1e-9;
    std::vector<double> boundPrevRow(ySample, std::numeric_limits<double>::infinity());
    ANNcoord query[2];
    ANNidx nearest = 0;
    ANNdist distance = 0;
    for (int i = 0; i < xSample; ++i) {
      double boundPrevInRow = std::numeric_limits<double>::infinity();
      for (int j = 0; j < ySample; ++j) {
        const double bound = std::min(boundPrevRow[j] + xStep, boundPrevInRow + yStep);
        if (bound * (1 + kMargin) < std::sqrt(maxDistance) * (1 - kMargin)) {
          boundPrevRow[j] = boundPrevInRow = bound;
          continue;
        }
        query[0] = i * xStep;
        query[1] = j * yStep;
        tree->annkSearch(query, 1, &nearest, &distance, 0.0);
        if (distance > maxDistance) {
          maxDistance = distance;
          xMaxCoord = query[0];
          yMaxCoord = query[1];
        }
        boundPrevRow[j] = boundPrevInRow = std::sqrt(distance);
      }
    }
  }
  // Releases the library's shared empty leaf; a later tree recreates it.
  annClose();
}

}  // namespace loomik::ANNSearch
