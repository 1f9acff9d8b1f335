#pragma once

// Types shared by the shortening stage: Z2 annotations, loops, and the
// ordering of candidate loops.

#include <set>
#include <utility>
#include <vector>

#include "common/EdgeLoop.h"

namespace loomik {

/// A Z2 homology annotation: one entry per bit, each 0 or 1. All annotations
/// of one mesh have the same length (twice the genus on a closed surface).
using Annotation = std::vector<char>;

/// A loop as a walk: its mesh edge ids in traversal order, repeats allowed.
using EdgePath = std::vector<int>;

/// Orders (length, index) pairs by length, then by index.
struct LengthThenIndexLess {
  bool operator()(const std::pair<float, int>& a, const std::pair<float, int>& b) const {
    return a.first < b.first || (a.first == b.first && a.second < b.second);
  }
};

/// Candidate loops by (length, index in the candidate pool), shortest first.
using SortedLoops = std::set<std::pair<float, int>, LengthThenIndexLess>;

}  // namespace loomik
