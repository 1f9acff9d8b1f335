// Linking number of two closed polygons of n segments each: the two
// components of a (2,4) torus link, linking number -2. The full computation
// (direction search, frame, crossing count) and the crossing count alone.

#include <benchmark/benchmark.h>

#include <cmath>

#include "linking/LinkNumberComputing.h"
#include "linking/SegmentIntersection.h"

namespace loomik {
namespace {

/// Component k of the (2,4) torus link with n segments, scaled like mesh
/// coordinates (the reader multiplies by 10000).
Polygon TorusLinkComponent(int k, int n) {
  Polygon plg;
  for (int i = 0; i <= n; ++i) {
    const double t = 6.283185307179586 * (i % n) / n;
    const double phi = 2 * t + k * 3.141592653589793, rad = 2 + 0.7 * std::cos(phi);
    plg.points.emplace_back(10000 * rad * std::cos(t), 10000 * rad * std::sin(t),
                               10000 * 0.7 * std::sin(phi));
  }
  return plg;
}

void BM_LinkNumber(benchmark::State& state) {
  const int n = int(state.range(0));
  const Polygon a = TorusLinkComponent(0, n), b = TorusLinkComponent(1, n);
  LinkNumberPairPolygon link;
  for (auto _ : state) {
    link.ComputeLinkNumberForTwoPolygons(a, b);
    benchmark::DoNotOptimize(link.linkNumber);
  }
  state.counters["link_number"] = link.linkNumber;
  state.counters["segments"] = n;
}
BENCHMARK(BM_LinkNumber)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CrossingCount(benchmark::State& state) {
  const int n = int(state.range(0));
  LinkNumberPairPolygon link;
  link.ComputeLinkNumberForTwoPolygons(TorusLinkComponent(0, n), TorusLinkComponent(1, n));
  int sum = 0;
  for (auto _ : state) {
    sum = SegmentCrossings::CountSignedCrossings(link.leftPolygon.points,
                                                     link.rightPolygon.points)
              .signedSum;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["link_number"] = sum / 8;
}
BENCHMARK(BM_CrossingCount)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loomik
