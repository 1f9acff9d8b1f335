#pragma once

// Linking numbers of the pairs of vertical loops, counted along the loops.
//
// At genus g there are up to g^2 pairs of vertical loops, and each pair's
// polygons run along about as many arc paths as a loop has arcs. The first
// polygon (loop j on the offset paths) is the same for every partner, and
// the second (loop k on the plain paths) is loop k's paths but for a detour
// at each node the two loops share. So
// the crossings of loop j's paths with every plain path are summed once per
// j (SharedPathLinking::SetFirstLoop), a pair adds that row up over loop
// k's paths, and each detour adds the crossings of its own few segments
// with loop j's paths, less those of the two path segments it replaces
// (detours joined by a path of one segment go together, as a chain). The
// detour at a node depends only on the four arcs of the two loops that meet
// there, so the crossings of a chain, summed by path, are kept for every
// pair that meets the same way.
//
// A pair this does not fit (a loop with itself, polygons that do not follow
// their loops elsewhere, a loop that is all one chain) goes through
// SharedPathLinking::LinkNumberAlongLoops with its polygons written out,
// and a pair for which the projection is degenerate gives nothing, for the
// caller to count another way.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "linking/LinkedPolygonPairs.h"
#include "linking/SharedPathCrossings.h"

namespace loomik {

class VerticalLoopSums {
 public:
  /// linking counts along the offset (first) and plain (second) paths of
  /// `paths`; nodes are vertices of a surface of vertexCount vertices.
  /// Everything is referenced, not copied.
  VerticalLoopSums(const VerticalLoopPairs& pairs, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                   SharedPathLinking& linking, std::size_t vertexCount);

  /// Makes loop j the first loop of the pairs LinkNumber counts.
  void SetFirstLoop(int j);

  /// The linking number of pair (j, k) for the first loop j, or nothing
  /// (see above).
  std::optional<int> LinkNumber(int k);

 private:
  /// The situation of a chain of detours: loop k's side and the arc before
  /// the chain, then per node the node, loop j's arcs before and after it
  /// and loop k's arc after it.
  struct ChainKeyHash {
    std::size_t operator()(const std::vector<int>& key) const;
  };
  /// Whether loop k's arc at position t is one segment between two nodes
  /// that loop j passes too, so that their detours join directly.
  bool Joined(const ReebLoop& loop, int t) const;
  /// The row of the chain of `count` detours of loop k from its position t
  /// on, each node passed by the first loop too; nothing when it does not
  /// fit (see ChainStretch).
  const std::optional<SharedPathLinking::StretchRow>& ChainRow(int k, int t, int count);
  /// The stretch of loop k's polygon through that chain, from the point
  /// before its first node to the point after its last, with the path
  /// segments it leaves out; false when a path beside it has fewer than
  /// two points.
  bool ChainStretch(int k, int t, int count, PiecedPolygon& stretch,
                    std::vector<SharedPathLinking::LeftOutSegment>& leftOut) const;

  const VerticalLoopPairs& pairs_;
  const LoopBasis& basis_;
  const std::vector<Polygon>& secondPaths_;
  SharedPathLinking& linking_;
  std::vector<SharedPathLinking::SignedPaths> signedPaths_;
  std::vector<std::int8_t> followsLoop_;  ///< per loop: its plain polygon follows its paths (-1 not yet known)
  int first_ = -1;
  std::vector<int> firstPosition_;  ///< per vertex: the first loop's (last) position at it, or -1
  std::unordered_map<std::vector<int>, std::optional<SharedPathLinking::StretchRow>, ChainKeyHash> rows_;
  std::vector<int> key_;
  std::vector<const SharedPathLinking::StretchRow*> stretches_;
};

}  // namespace loomik
