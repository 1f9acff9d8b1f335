#include "shortening/Z2Algebra.h"

#include <algorithm>

namespace loomik {
namespace {

/// Clears the set positions of `row` that have a pivot, from the highest
/// down, and returns the highest set position left without a pivot (-1 when
/// the row became zero). Pivot rows have nothing set above their pivot, so
/// adding one changes only positions c and below.
int ReduceRow(Annotation& row, const std::vector<Annotation>& rows, const std::vector<int>& pivots) {
  for (int c = int(row.size()) - 1; c >= 0; --c) {
    if (row[std::size_t(c)] == 0) continue;
    const int p = std::size_t(c) < pivots.size() ? pivots[std::size_t(c)] : -1;
    if (p < 0) return c;
    const Annotation& pivot = rows[std::size_t(p)];
    for (int j = c; j >= 0; --j) row[std::size_t(j)] ^= pivot[std::size_t(j)];
  }
  return -1;
}

}  // namespace

bool IsZero(const Annotation& a) {
  return std::all_of(a.begin(), a.end(), [](char bit) { return bit == 0; });
}

bool AreDependent(const std::vector<Annotation>& rows) {
  if (rows.empty()) return false;
  const std::size_t n = rows.front().size();
  if (n < 1) return true;
  std::vector<Annotation> m = rows;
  for (std::size_t i = 0; i < m.size(); ++i) {
    const auto first = std::find(m[i].begin(), m[i].end(), char(1));
    if (first == m[i].end()) return true;
    const std::size_t c = std::size_t(first - m[i].begin());
    for (std::size_t k = 0; k < m.size(); ++k) {
      if (k == i || m[k][c] == 0) continue;
      for (std::size_t j = 0; j < n; ++j) m[k][j] ^= m[i][j];
    }
  }
  return false;
}

bool ReduceToEchelon(std::vector<Annotation>& rows, std::vector<int>& pivots) {
  if (rows.empty()) {
    pivots.clear();
    return false;
  }
  const std::size_t n = rows.front().size();
  pivots.assign(n, -1);
  if (n < 1) return true;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int c = ReduceRow(rows[i], rows, pivots);
    if (c < 0) return true;
    pivots[std::size_t(c)] = int(i);
  }
  return false;
}

bool InEchelonSpan(const std::vector<Annotation>& rows, const std::vector<int>& pivots, Annotation v) {
  return ReduceRow(v, rows, pivots) < 0;
}

bool Z2EchelonBasis::Insert(Annotation v) {
  const int c = ReduceRow(v, rows_, pivots_);
  if (c < 0) return false;
  if (std::size_t(c) >= pivots_.size()) pivots_.resize(std::size_t(c) + 1, -1);
  pivots_[std::size_t(c)] = int(rows_.size());
  rows_.push_back(std::move(v));
  return true;
}

}  // namespace loomik
