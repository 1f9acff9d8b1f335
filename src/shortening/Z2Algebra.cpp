#include "shortening/Z2Algebra.h"

#include <algorithm>
#include <cstring>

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

void Z2EchelonBasis::Widen(std::size_t length) {
  const std::size_t words = WordsFor(length);
  if (words != words_) {
    std::vector<std::uint64_t> wider(count_ * words, 0);
    for (std::size_t r = 0; r < count_; ++r)
      std::copy(rows_.begin() + long(r * words_), rows_.begin() + long((r + 1) * words_), wider.begin() + long(r * words));
    rows_ = std::move(wider);
    words_ = words;
  }
  length_ = length;
  pivots_.resize(length, -1);
}

bool Z2EchelonBasis::Pack(const Annotation& v, std::vector<std::uint64_t>& packed) const {
  packed.assign(words_, 0);
  const std::size_t n = std::min(v.size(), length_);
  std::size_t i = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Eight entries (each 0 or 1) at a time: the multiplication gathers the
  // low bits of the eight bytes, in order, into the top byte.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, v.data() + i, sizeof bytes);
    packed[i / 64] |= ((bytes * 0x0102040810204080ULL) >> 56) << (i % 64);
  }
#endif
  for (; i < n; ++i) packed[i / 64] |= std::uint64_t(v[i] & 1) << (i % 64);
  return std::all_of(v.begin() + long(n), v.end(), [](char bit) { return bit == 0; });
}

int Z2EchelonBasis::Reduce(std::uint64_t* packed) const {
  for (std::size_t w = words_; w-- > 0;) {
    while (packed[w] != 0) {
      const int c = int(64 * w) + 63 - __builtin_clzll(packed[w]);
      const int p = pivots_[std::size_t(c)];
      if (p < 0) return c;
      // The pivot row's highest set position is c: the words above stay.
      const std::uint64_t* const row = rows_.data() + std::size_t(p) * words_;
      for (std::size_t j = 0; j <= w; ++j) packed[j] ^= row[j];
    }
  }
  return -1;
}

bool Z2EchelonBasis::Contains(const Annotation& v) const {
  std::vector<std::uint64_t> packed;
  return Pack(v, packed) && Reduce(packed.data()) < 0;
}

bool Z2EchelonBasis::Insert(const Annotation& v) {
  if (v.size() > length_) Widen(v.size());
  std::vector<std::uint64_t> packed;
  Pack(v, packed);
  const int c = Reduce(packed.data());
  if (c < 0) return false;
  pivots_[std::size_t(c)] = int(count_);
  rows_.insert(rows_.end(), packed.begin(), packed.end());
  ++count_;
  return true;
}

}  // namespace loomik
