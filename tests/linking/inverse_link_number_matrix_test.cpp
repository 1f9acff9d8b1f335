/*
 * Checks InvertLinkingMatrix on sparse integer matrices of 2n rows: a worked example, the empty
 * case, random matrices of block shape, and inputs that must end in a fatal error. The random test
 * expands the input and both results to dense form and checks that inverse times input equals
 * reduced. The product is thus a signed permutation, not the identity.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/FatalError.h"
#include "support/ExpectFatal.h"
#include "linking/InverseLinkNumberMatrix.h"

namespace loomik {
namespace {

using Dense = std::vector<std::vector<int>>;

// The sparse form doesn't store its width, so the caller passes it; every column index must be
// below dim. A repeated column would overwrite the earlier value unnoticed.
Dense ToDense(const SparseRowMatrix& m, int dim) {
  Dense d(m.size(), std::vector<int>(dim, 0));
  for (std::size_t r = 0; r < m.size(); ++r)
    for (const auto& [col, value] : m[r]) d[r][col] = value;
  return d;
}

Dense Multiply(const Dense& a, const Dense& b) {
  const std::size_t n = a.size(), k = b.size(), m = b.empty() ? 0 : b[0].size();
  Dense c(n, std::vector<int>(m, 0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < k; ++j)
      for (std::size_t l = 0; l < m; ++l) c[i][l] += a[i][j] * b[j][l];
  return c;
}

/// Rows sorted by column, no zeros.
void ExpectWellFormed(const SparseRowMatrix& m) {
  for (const SparseRow& row : m)
    for (std::size_t i = 0; i < row.size(); ++i) {
      EXPECT_NE(row[i].second, 0);
      // The comparison is strict, so a repeated column fails just as a swapped pair does.
      if (i > 0) {
        EXPECT_LT(row[i - 1].first, row[i].first);
      }
    }
}

TEST(InvertLinkingMatrix, TwoByTwoExample) {
  // Dense, the input is (1 1; 1 0). Row 0 minus row 1 gives (0 1) and row 1 stays (1 0), which are
  // the rows of reduced.
  const InvertedLinkingMatrix inv = InvertLinkingMatrix(1, {{{0, 1}, {1, 1}}, {{0, 1}}});
  EXPECT_EQ(inv.inverse, (SparseRowMatrix{{{0, 1}, {1, -1}}, {{1, 1}}}));
  EXPECT_EQ(inv.reduced, (SparseRowMatrix{{{1, 1}}, {{0, 1}}}));
}

TEST(InvertLinkingMatrix, HalfDimensionZeroGivesNoRows) {
  const InvertedLinkingMatrix inv = InvertLinkingMatrix(0, {});
  EXPECT_TRUE(inv.inverse.empty());
}

/// The shape the linking stage produces: horizontal row n+t has entries in
/// columns 0 … t only, +-1 at t; vertical row j has arbitrary entries in the
/// vertical columns and entries in columns n+j … 2n-1 only, +-1 at n+j.
SparseRowMatrix TriangularBlocks(int n, std::mt19937& rng) {
  std::uniform_int_distribution<int> value(-3, 3), sign(0, 1);
  auto unit = [&] { return sign(rng) ? 1 : -1; };
  // Entries are appended by rising column and zeros are skipped, so each row is already well
  // formed. For n = 2 the unit entries sit at columns 2, 3, 0 and 1 of rows 0 to 3.
  SparseRowMatrix m(2 * n);
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < n; ++k)
      if (const int v = value(rng); v != 0) m[j].emplace_back(k, v);
    m[j].emplace_back(n + j, unit());
    for (int k = n + j + 1; k < 2 * n; ++k)
      if (const int v = value(rng); v != 0) m[j].emplace_back(k, v);
  }
  for (int t = 0; t < n; ++t) {
    for (int k = 0; k < t; ++k)
      if (const int v = value(rng); v != 0) m[n + t].emplace_back(k, v);
    m[n + t].emplace_back(t, unit());
  }
  return m;
}

TEST(InvertLinkingMatrix, TriangularBlocksReduceToSignedPermutation) {
  std::mt19937 rng(12345);
  for (int n = 1; n <= 6; ++n) {
    for (int trial = 0; trial < 5; ++trial) {
      SCOPED_TRACE("n = " + std::to_string(n) + ", trial " + std::to_string(trial));
      const SparseRowMatrix input = TriangularBlocks(n, rng);
      const InvertedLinkingMatrix inv = InvertLinkingMatrix(n, input);
      // Checked on the sparse form first, since ToDense would hide stored zeros and repeated
      // columns.
      ExpectWellFormed(inv.inverse);
      ExpectWellFormed(inv.reduced);
      // Row n+t keeps only (t, +-1); row j only (n+j, +-1).
      for (int r = 0; r < 2 * n; ++r) {
        // Must stop the test on failure, because the next two checks read entry 0.
        ASSERT_EQ(inv.reduced[r].size(), 1u) << "row " << r;
        // For n = 2, rows 0 to 3 keep columns 2, 3, 0 and 1.
        EXPECT_EQ(inv.reduced[r][0].first, r < n ? n + r : r - n);
        EXPECT_EQ(std::abs(inv.reduced[r][0].second), 1);
      }
      EXPECT_EQ(Multiply(ToDense(inv.inverse, 2 * n), ToDense(input, 2 * n)),
                ToDense(inv.reduced, 2 * n));
    }
  }
}

TEST(InvertLinkingMatrix, InconsistentInputIsFatal) {
  const struct {
    const char* name;
    // A matrix needs 2 * halfDim rows; the last case passes 2 where 4 are needed.
    int halfDim;
    SparseRowMatrix m;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty horizontal pivot row", 1, {{{0, 1}, {1, 1}}, {}},
       {"EMPTY PIVOT ROW IN LINKING MATRIX INVERSION", "row 1"}},
      // Row 1 clears column 0 of row 0, which then has nothing left.
      {"vertical row emptied by phase 1", 1, {{{0, 1}}, {{0, 1}}},
       {"EMPTY PIVOT ROW IN LINKING MATRIX INVERSION", "row 0"}},
      {"pivot 2", 1, {{{1, 1}}, {{0, 2}}},
       {"PIVOT OTHER THAN 1 OR -1 IN LINKING MATRIX INVERSION", "row 1 value 2"}},
      {"too few rows", 2, {{{0, 1}}, {{1, 1}}},
       {"WRONG LINKING MATRIX SIZE FOR INVERSION", "rows 2 for half dimension 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ExpectFatal([&] { InvertLinkingMatrix(c.halfDim, c.m); }, c.lines, kExitInternal);
  }
}

}  // namespace
}  // namespace loomik
