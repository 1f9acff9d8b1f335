#pragma once

#include "common/SparseRowMatrix.h"

namespace loomik {

/// Integer inverse of the 2n x 2n linking matrix by row operations.
///
/// Rows and columns 0 … n-1 stand for the vertical loops, n … 2n-1 for the
/// horizontal loops. The elimination first uses the horizontal rows as
/// pivots (clearing the vertical columns everywhere), then the vertical rows
/// from the last to the first (clearing the horizontal columns among the
/// vertical rows). Every row operation is recorded on an identity matrix, so
/// that afterwards inverse * M = reduced. Pivots are expected to be +1 or -1;
/// then reduced ends as a signed permutation and all values stay integers.
struct InvertedLinkingMatrix {
  SparseRowMatrix inverse;  ///< the recorded row operations
  SparseRowMatrix reduced;  ///< the input after the row operations
};

/// Inverts matrix, which must have 2 * halfDim rows, by the elimination
/// above. Throws FatalError when the row count does not match, or a pivot
/// row is empty at its turn or its pivot is not +1 or -1.
InvertedLinkingMatrix InvertLinkingMatrix(int halfDim, SparseRowMatrix matrix);

}  // namespace loomik
