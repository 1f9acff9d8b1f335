#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "reeb/HeightOrder.h"

namespace loomik {
namespace {

// Heights with ties: the order must be strict and total, ties broken by index.
TEST(HeightOrder, StrictTotalOrderWithTiesByIndex) {
  const std::vector<double> h = {1.0, 0.5, 1.0, -2.0, 0.5, 1.0};
  std::vector<int> ids(h.size());
  std::iota(ids.begin(), ids.end(), 0);
  std::sort(ids.begin(), ids.end(), [&](int u, int v) { return IsBelow(h.data(), u, v); });
  EXPECT_EQ(ids, (std::vector<int>{3, 1, 4, 0, 2, 5}));

  for (int u = 0; u < int(h.size()); ++u) {
    EXPECT_FALSE(IsBelow(h.data(), u, u));
    for (int v = 0; v < int(h.size()); ++v) {
      if (u == v) continue;
      EXPECT_NE(IsBelow(h.data(), u, v), IsBelow(h.data(), v, u)) << u << " " << v;
    }
  }
  EXPECT_EQ(IsBelow(2, 1.0, 0, 1.0), IsBelow(h.data(), 2, 0));
}

}  // namespace
}  // namespace loomik
