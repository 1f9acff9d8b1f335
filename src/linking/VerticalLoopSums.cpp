/*
 * Counts a pair of vertical loops from stored rows of crossings instead of from both polygons
 * written out. SetFirstLoop must run before LinkNumber, since it fills the node positions and
 * hands the first loop to linking_. LinkNumber then groups the nodes both loops pass into chains,
 * gets a row for each from ChainRow, which builds a new one through ChainStretch, and passes the
 * rows on together. Rows outlive a change of first loop because their keys name nodes and arcs,
 * not the loop.
 */
#include "linking/VerticalLoopSums.h"

#include "linking/LoopAlongArcs.h"

namespace loomik {

std::size_t VerticalLoopSums::ChainKeyHash::operator()(const std::vector<int>& key) const {
  std::uint64_t h = key.size();
  for (const int v : key) h = (h ^ std::uint32_t(v)) * 0x100000001b3ull + (h >> 31);
  return std::size_t((h ^ (h >> 29)) * 0x9E3779B97F4A7C15ull);
}

VerticalLoopSums::VerticalLoopSums(const VerticalLoopPairs& pairs, const LoopBasis& basis,
                                   const ArcPathsOnMesh& paths, SharedPathLinking& linking, std::size_t vertexCount)
    : pairs_(pairs),
      basis_(basis),
      secondPaths_(paths.separatedArcPaths),
      linking_(linking),
      followsLoop_(basis.verticalLoops.size(), -1),
      firstPosition_(vertexCount, -1) {
  for (int j = 0; j < int(basis.verticalLoops.size()); ++j) signedPaths_.push_back(pairs.SignedPaths(j));
}

void VerticalLoopSums::SetFirstLoop(int j) {
  // Clears just the entries of the previous first loop, so a switch costs the length of the loops
  // and not the vertex count.
  if (first_ >= 0)
    for (const int node : basis_.verticalLoops[first_].nodes) firstPosition_[node] = -1;
  first_ = j;
  const ReebLoop& loop = basis_.verticalLoops[j];
  for (int q = 0; q < ArcCount(loop); ++q) firstPosition_[loop.nodes[q]] = q;
  linking_.SetFirstLoop(signedPaths_[j], pairs_.FirstPolygon(j));
}

bool VerticalLoopSums::Joined(const ReebLoop& loop, int t) const {
  return firstPosition_[loop.nodes[t]] >= 0 && firstPosition_[loop.nodes[NextPosition(loop, t)]] >= 0 &&
         secondPaths_[loop.arcs[t]].points.size() == 2;
}

bool VerticalLoopSums::ChainStretch(int k, int t, int count, PiecedPolygon& stretch,
                                    std::vector<SharedPathLinking::LeftOutSegment>& leftOut) const {
  const ReebLoop& loop = basis_.verticalLoops[k];
  const std::vector<SimplifiedArc>& arcs = basis_.simplifiedArcs;
  stretch.clear();
  leftOut.clear();
  // The path segment of the arc at `position` that ends at `node`.
  auto leaveOut = [&](int position, int node) {
    const int a = loop.arcs[position];
    const int n = int(secondPaths_[a].points.size());
    // Paths are stored from the upper node down: of 5 points, the segment at the lower node is 3
    // and the one at the upper node 0. A loop running up goes against that order, hence -1.
    leftOut.push_back({a, node == arcs[a].lowerNode ? n - 2 : 0, RunsUp(loop, arcs, position) ? -1 : 1});
  };
  // The point next to `node` on the arc at `position`: the node at the
  // arc's other end where the path is one segment.
  auto neighbour = [&](int position, int node) {
    const int a = loop.arcs[position];
    const int index = NeighbourIndexOnPath(arcs[a], node, int(secondPaths_[a].points.size()));
    stretch.push_back({a, index, index, {}});
  };
  const int before = PreviousPosition(loop, t);
  int last = t;
  for (int i = 1; i < count; ++i) last = NextPosition(loop, last);
  // Joined has already ensured two points on the arcs inside a chain, so only the two outer arcs
  // are checked.
  for (const int position : {before, last})
    if (secondPaths_[loop.arcs[position]].points.size() < 2) return false;
  // From the point before the first node, around each node in turn (the
  // detours of nodes one segment apart joined directly), to the point after
  // the last node, in place of the path segments at the nodes.
  neighbour(before, loop.nodes[t]);
  leaveOut(before, loop.nodes[t]);
  for (int i = 0, position = t; i < count; ++i, position = NextPosition(loop, position)) {
    const int node = loop.nodes[position];
    for (const Vector3& p : pairs_.Detour(first_, firstPosition_[node], k, position))
      stretch.push_back({-1, -1, -1, p});
    // Only the leaving arc is taken out here, so a one-segment arc between two nodes is left out
    // once: count nodes give count + 1 segments.
    leaveOut(position, node);
  }
  neighbour(last, loop.nodes[last]);
  return true;
}

const std::optional<SharedPathLinking::StretchRow>& VerticalLoopSums::ChainRow(int k, int t, int count) {
  const ReebLoop &loop = basis_.verticalLoops[k], &first = basis_.verticalLoops[first_];
  // The key gets 2 + 4 * count entries, 10 for two nodes, so chains of different length never
  // match.
  key_.clear();
  key_.push_back(loop.pathType);
  key_.push_back(loop.arcs[PreviousPosition(loop, t)]);
  for (int i = 0, position = t; i < count; ++i, position = NextPosition(loop, position)) {
    const int node = loop.nodes[position], q = firstPosition_[node];
    key_.insert(key_.end(), {node, first.arcs[PreviousPosition(first, q)], first.arcs[q], loop.arcs[position]});
  }
  const auto found = rows_.find(key_);
  if (found != rows_.end()) return found->second;
  // Inserted empty before the attempt, so a chain that does not fit is remembered and not tried
  // again. LinkNumber keeps pointers to these rows, which later inserts leave valid because
  // unordered_map does not move its elements.
  std::optional<SharedPathLinking::StretchRow>& row = rows_[key_];
  PiecedPolygon stretch;
  std::vector<SharedPathLinking::LeftOutSegment> leftOut;
  if (ChainStretch(k, t, count, stretch, leftOut)) row = linking_.SecondStretchRow(stretch, leftOut);
  return row;
}

std::optional<int> VerticalLoopSums::LinkNumber(int k) {
  const ReebLoop& loop = basis_.verticalLoops[k];
  auto alongPieces = [&] {
    return linking_.LinkNumberAlongLoops(signedPaths_[k], pairs_.SecondPolygon(first_, k));
  };
  if (k == first_ || !linking_.FirstFollowsLoop()) return alongPieces();
  if (followsLoop_[k] < 0)
    followsLoop_[k] = linking_.SecondFollowsLoop(signedPaths_[k], pairs_.SecondWithoutDetours(k));
  if (!followsLoop_[k]) return alongPieces();
  stretches_.clear();
  const int arcCount = ArcCount(loop);
  bool shared = false;
  for (int t = 0; t < arcCount; ++t) {
    if (firstPosition_[loop.nodes[t]] < 0) continue;
    shared = true;
    // Chains start at a node whose arriving arc does not join it to
    // another detour.
    if (Joined(loop, PreviousPosition(loop, t))) continue;
    int count = 1;
    // Chains may wrap: with 6 arcs, shared nodes at 5 and 0 and arc 5 joining them, t = 0 is
    // skipped and t = 5 counts 2. The loop ends because the arc arriving at t is not joined.
    for (int position = t; Joined(loop, position); position = NextPosition(loop, position)) ++count;
    const std::optional<SharedPathLinking::StretchRow>& row = ChainRow(k, t, count);
    if (!row) return alongPieces();
    stretches_.push_back(&*row);
  }
  // Every node shared and joined: one chain all round.
  if (shared && stretches_.empty()) return alongPieces();
  // When the loops share no node, stretches_ is empty here and the paths alone are counted.
  return linking_.LinkNumberAlongLoops(signedPaths_[k], stretches_);
}

}  // namespace loomik
