#pragma once

// Linear algebra over Z2 on annotations. Reduced groups are in echelon form
// by highest set position: a pivot table gives, for every bit position c,
// the row whose highest set position is c, or -1.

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
/// span and independence tests without reducing the whole set again.
class Z2EchelonBasis {
 public:
  explicit Z2EchelonBasis(std::size_t length) : pivots_(length, -1) {}

  /// True when v lies in the span of the rows added so far.
  bool Contains(const Annotation& v) const { return InEchelonSpan(rows_, pivots_, v); }
  /// Adds v when it is independent of the rows so far; returns whether it was.
  bool Insert(Annotation v);
  /// Number of rows added.
  std::size_t size() const { return rows_.size(); }

 private:
  std::vector<Annotation> rows_;
  std::vector<int> pivots_;
};

}  // namespace loomik
