/*
 * Runs AddRows on small hand-made two-row matrices, checking the combined row and that the source
 * row keeps its entries.
 */
#include <gtest/gtest.h>

#include "common/SparseRowMatrix.h"

namespace loomik {
namespace {

TEST(SparseRowMatrix, AddRowsMergesInColumnOrderAndDropsZeros) {
  const struct {
    const char* name;
    SparseRow dst, src;
    int multiplier;
    SparseRow expected;
  } cases[] = {
      {"into an empty row", {}, {{1, 2}, {4, -1}}, -3, {{1, -6}, {4, 3}}},
      {"from an empty row", {{0, 5}}, {}, 7, {{0, 5}}},
      {"interleaved columns", {{1, 1}, {5, 1}}, {{0, 1}, {3, 2}, {7, 1}}, 2,
       {{0, 2}, {1, 1}, {3, 4}, {5, 1}, {7, 2}}},
      {"equal columns add up", {{2, 1}, {3, 4}}, {{2, 1}, {3, 1}}, 3, {{2, 4}, {3, 7}}},
      {"cancelled entries are removed", {{0, 1}, {2, -2}, {4, 3}}, {{0, -1}, {2, 2}, {3, 1}}, 1,
       {{3, 1}, {4, 3}}},
      {"everything cancels", {{1, 2}, {6, -2}}, {{1, 1}, {6, -1}}, -2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SparseRowMatrix mat = {c.src, c.dst};
    // Row 1 gains multiplier times row 0, entries being (column, value): in the last case column 1
    // gives 2 - 2 * 1 = 0 and column 6 gives -2 + 2 = 0, so no entry remains.
    AddRows(1, 0, c.multiplier, mat);
    EXPECT_EQ(mat[1], c.expected);
    EXPECT_EQ(mat[0], c.src);
  }
}

}  // namespace
}  // namespace loomik
