#pragma once

// One horizontal loop per vertical loop: the level-set component cut just
// above the loop's base, on one of the two simplified arcs that leave the
// base upwards, below every point of that arc's offset path and below the
// base of the next loop.

#include <vector>

#include "loops/LoopsOnMesh.h"
#include "mesh/Surface.h"
#include "reeb/LoopBasis.h"

namespace loomik {

/// A range of heights; the level set is cut at its midpoint.
struct HeightInterval {
  double low = 0;
  double high = 0;

  double Width() const { return high - low; }
  double Middle() const { return 0.5 * (low + high); }
};

/// The heights free for a level set on an arc that leaves a base upwards:
/// from the lowest point of the arc's offset path (the base itself) to the
/// next higher point of it, capped by `ceiling` and by the offset path's
/// first point. When every candidate height coincides, both ends are that
/// height.
HeightInterval LevelIntervalAboveBase(const Polygon& offsetPath, const Vector3& heightDirection, double ceiling);

/// Chooses, for every vertical loop, the arc and the level of its horizontal
/// loop and cuts it: fills levelSets, levelSetPointTypes and
/// levelSetArcs of `paths`, whose offset paths must
/// be in place. specialArcs marks the arcs that are single Reeb arcs with a
/// route across edges; the other arc is preferred to them. Warnings go to
/// console. Throws FatalError when a level set cannot be cut.
void CutHorizontalLoops(const ReebGraph& graph, const LoopBasis& basis, const std::vector<bool>& specialArcs,
                        ArcPathsOnMesh& paths, std::ostream& console);

}  // namespace loomik
