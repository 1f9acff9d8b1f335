#include "linking/LinkingPairFilters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace loomik {

std::vector<HeightRange> ArcHeightRanges(const std::vector<Polygon>& paths, const std::vector<Polygon>& countFrom,
                                         const Vector3& heightDirection) {
  std::vector<HeightRange> ranges(countFrom.size(), HeightRange(0, 0));
  for (std::size_t a = 0; a < countFrom.size(); ++a) {
    const std::vector<Vector3>& p = paths[a].points;
    const std::size_t count = std::min(countFrom[a].points.size(), p.size());
    if (count == 0) continue;
    HeightRange& r = ranges[a];
    r.first = r.second = p[0] * heightDirection;
    for (std::size_t t = 1; t < count; ++t) {
      const double h = p[t] * heightDirection;
      r.first = std::min(r.first, h);
      r.second = std::max(r.second, h);
    }
  }
  return ranges;
}

HeightRange LoopHeightRange(const ReebLoop& loop, const std::vector<HeightRange>& arcRanges) {
  HeightRange range(std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest());
  for (const int a : loop.arcs) {
    range.first = std::min(range.first, arcRanges[a].first);
    range.second = std::max(range.second, arcRanges[a].second);
  }
  return range;
}

HeightRange Truncated(const HeightRange& range) { return {std::trunc(range.first), std::trunc(range.second)}; }

std::vector<bool> StraightFlags(const ReebLoop& loop, const std::vector<HeightRange>& arcRanges,
                                const HeightRange& other) {
  std::vector<bool> flags;
  flags.reserve(loop.arcs.size());
  for (const int a : loop.arcs) {
    const HeightRange& r = arcRanges[a];
    flags.push_back(r.first > other.second + kStraightMargin || other.first > r.second + kStraightMargin);
  }
  return flags;
}

bool PairingsOverlap(const ReebGraph& graph, const std::pair<int, int>& a, const std::pair<int, int>& b) {
  return graph.Height(b.second) <= graph.Height(a.first) && graph.Height(a.second) <= graph.Height(b.first);
}

}  // namespace loomik
