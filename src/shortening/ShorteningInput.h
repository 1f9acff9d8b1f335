#pragma once

#include <utility>
#include <vector>

#include "common/SparseRowMatrix.h"
#include "shortening/Annotation.h"

namespace loomik {

/// What the shortening reads from the stages before it: the g vertical and g
/// horizontal loops as closed walks along mesh edges, how the rows of the
/// inverse linking matrix combine them, and the critical vertices the first
/// shortest-path searches start from. The driver fills it from the Reeb graph
/// and the linking records, so the shortening does not depend on either.
struct ShorteningInput {
  /// Per vertical loop its type (0 or 1): which of the rows k and k + g of
  /// invLinkNumbersMatrix makes the tunnel loop k and which the handle loop k.
  std::vector<int> pathType;
  /// Pairs of critical node ids; node i is mesh vertex i.
  std::vector<std::pair<int, int>> criticalPairing;
  /// Integer inverse of the linking matrix, 2g rows; columns 0 .. g-1 are the
  /// vertical loops, g .. 2g-1 the horizontal loops.
  SparseRowMatrix invLinkNumbersMatrix;
  /// The g vertical loops, each its mesh edge ids in travel order.
  std::vector<EdgePath> verticalLoopEdges;
  /// The g horizontal loops, likewise.
  std::vector<EdgePath> horizontalLoopEdges;
};

}  // namespace loomik
