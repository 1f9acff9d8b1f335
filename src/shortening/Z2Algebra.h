#pragma once

// Linear algebra over Z2 on annotations. Reduced groups are in echelon form
// by highest set position: a pivot table gives, for every bit position c,
// the row whose highest set position is c, or -1.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shortening/Annotation.h"

namespace loomik {

/// True when every entry is 0 (also for an empty annotation).
bool IsZero(const Annotation& a);

/// True when the annotations are linearly dependent (Gauss-Jordan on a copy).
/// An empty list is independent; annotations of length 0 are dependent.
bool AreDependent(const std::vector<Annotation>& rows);

/// Reduces the rows in place, in order, to echelon form by highest set
/// position and fills the pivot table (one entry per position of the first
/// row). Stops at the first row that reduces to zero and returns true
/// (later rows stay as they were); returns false when the rows are
/// independent. Rows of length 0 are dependent; no rows is independent.
bool ReduceToEchelon(std::vector<Annotation>& rows, std::vector<int>& pivots);

/// True when v lies in the span of reduced rows with their pivot table.
/// Positions the table does not cover have no pivot.
bool InEchelonSpan(const std::vector<Annotation>& rows, const std::vector<int>& pivots, Annotation v);

/// A growing set of independent annotations of one length, kept reduced, for
/// span and independence tests without reducing the whole set again. The
/// rows are kept packed 64 bits a word, so that a test costs one word
/// operation per 64 positions of each row it adds instead of one per
/// position: at genus g a span test is about g rows of 2g positions.
class Z2EchelonBasis {
 public:
  explicit Z2EchelonBasis(std::size_t length) : length_(length), words_(WordsFor(length)), pivots_(length, -1) {}

  /// True when v lies in the span of the rows added so far.
  bool Contains(const Annotation& v) const;
  /// Adds v when it is independent of the rows so far; returns whether it was.
  bool Insert(const Annotation& v);
  /// Number of rows added.
  std::size_t size() const { return count_; }

 private:
  static std::size_t WordsFor(std::size_t bits) { return (bits + 63) / 64; }
  /// Widens the rows to annotations of `length` positions.
  void Widen(std::size_t length);
  /// v packed into `packed` (words_ words); false when v has a set
  /// position beyond the rows' length.
  bool Pack(const Annotation& v, std::vector<std::uint64_t>& packed) const;
  /// Clears the set positions of `packed` that have a pivot, from the
  /// highest down; returns the highest set position left without a pivot,
  /// -1 when it became zero. A row has nothing set above its pivot.
  int Reduce(std::uint64_t* packed) const;

  std::size_t length_, words_;
  std::vector<std::uint64_t> rows_;  ///< words_ words per row
  std::vector<int> pivots_;          ///< per position, the row whose highest set position it is, or -1
  std::size_t count_ = 0;
};

}  // namespace loomik
