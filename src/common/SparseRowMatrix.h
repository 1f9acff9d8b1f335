#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace loomik {

/// One stored entry of a sparse row: (column, value).
using SparseRowEntry = std::pair<int, int>;

/// One row: entries in strictly increasing column order, no zero values.
using SparseRow = std::vector<SparseRowEntry>;

/// Integer matrix stored row by row; absent entries are 0. The linking
/// matrix and its integer inverse use this type.
using SparseRowMatrix = std::vector<SparseRow>;

/// mat[dstRow] += multiplier * mat[srcRow], keeping the row sorted by
/// column and dropping every entry whose value becomes 0. Works for
/// dstRow == srcRow too (the row is then scaled by 1 + multiplier).
inline void AddRows(int dstRow, int srcRow, int multiplier, SparseRowMatrix& mat) {
  const SparseRow& src = mat[srcRow];
  const SparseRow& dst = mat[dstRow];
  SparseRow merged;
  merged.reserve(src.size() + dst.size());
  std::size_t s = 0, d = 0;
  while (s < src.size() || d < dst.size()) {
    if (s == src.size() || (d < dst.size() && dst[d].first < src[s].first)) {
      merged.push_back(dst[d++]);
    } else if (d == dst.size() || src[s].first < dst[d].first) {
      if (const int value = multiplier * src[s].second; value != 0)
        merged.emplace_back(src[s].first, value);
      ++s;
    } else {
      if (const int value = dst[d].second + multiplier * src[s].second; value != 0)
        merged.emplace_back(dst[d].first, value);
      ++s;
      ++d;
    }
  }
  mat[dstRow] = std::move(merged);
}

}  // namespace loomik
