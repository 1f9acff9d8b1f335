#pragma once

// Z2 intersection numbers of loops on an oriented closed surface, and how
// long a loop must be to cross a given one an odd number of times. A simple
// cycle y pushed off to its left is a curve y' of the same class that meets
// no vertex and crosses, at every vertex v of y, the edges that leave v
// into the left side (between y's edge out of v and its edge into v). The
// intersection number of a cycle x with y is the parity of the crossings of
// y' with x's edges, so the edges y' crosses an odd number of times form a
// cochain that pairs every cycle with y.

#include <cstddef>
#include <optional>
#include <vector>

#include "common/EdgeLoop.h"
#include "mesh/Surface.h"

namespace loomik {

/// The two sides of a simple cycle on the surface.
struct LoopSides {
  std::vector<int> vertices;                ///< in the order the cycle passes them
  std::vector<std::vector<int>> leftEdges;  ///< per vertex, the edges leaving it to the left
  /// The edges the pushed-off copy crosses an odd number of times,
  /// ascending: a cycle's intersection number with the loop is the parity
  /// of the number of its edges among them.
  std::vector<int> cochain;
};

/// The sides of the loop; nothing when the loop is no simple cycle or the
/// triangles around it are not consistently oriented (orientTriangles).
std::optional<LoopSides> SidesOf(const EdgeLoop& loop, const Surface& mesh);

/// The shortest way across a loop, as CrossingSearch finds it.
struct Crossing {
  float length;
  std::size_t from;  ///< where it leaves the loop: a position in LoopSides::vertices
};

/// Ways across loops on one surface, edges weighing `weights` (per edge
/// id); the search's arrays are kept from one loop to the next.
class CrossingSearch {
 public:
  CrossingSearch(const Surface& mesh, const std::vector<float>& weights);

  /// A lower bound, at most `bound`, on the length of every closed walk
  /// with an odd intersection number with the loop: such a walk leaves the
  /// loop on one side and comes back to it from the other at least once,
  /// so it holds a walk from the loop's left side to its right side with no
  /// vertex of the loop in between, and the bound is the shortest of those
  /// (walking along the loop keeps the side). When none is shorter than
  /// `bound`, `from` is 0.
  Crossing Across(const EdgeLoop& loop, const LoopSides& sides, float bound);

 private:
  const Surface& mesh_;
  const std::vector<float>& weights_;
  std::vector<int> right_;  ///< node of the right copy of each loop vertex, else -1
  std::vector<bool> onLoop_;  ///< per edge id: on the loop searched
  std::vector<float> distance_;
  std::vector<std::size_t> from_;  ///< the loop vertex each node is reached from
  std::vector<int> touched_;
};

}  // namespace loomik
