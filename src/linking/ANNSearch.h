#pragma once

#include <vector>

namespace loomik::ANNSearch {

/// Largest empty point of a grid: among the xSample x ySample grid points
/// (i * xRange / xSample, j * yRange / ySample), the one farthest (in plain
/// Euclidean distance, no wrap-around) from its nearest input point
/// (xCoord[t], yCoord[t]). Ties keep the first grid point in i-major order;
/// (0, 0) when there are no input points or no grid points. Safe to call
/// from several threads: calls into the library run one at a time.
void GetMaxDistancePoint(const std::vector<double>& xCoord, const std::vector<double>& yCoord,
                         double xRange, double yRange, int xSample, int ySample,
                         double& xMaxCoord, double& yMaxCoord);

}  // namespace loomik::ANNSearch
