#pragma once

#include <memory>
#include <vector>

#include "mesh/Surface.h"
#include "mesh/Vector3.h"

namespace loomik {

/// Positions that give every triangle whose three corners lie on one line a
/// small width, for the stages that build paths and polygons on the surface.
///
/// CAD exporters close T-junctions with such triangles: the middle corner m
/// lies on the long edge (a, b), and a path that crosses the triangle runs
/// along the line, where the paths of two loops overlap and no projection
/// keeps them apart. Each such m moves off its long edge, away from the
/// triangle on the other side of that edge, so the triangle opens towards
/// its own side and keeps the orientation of the surface. Triangles nested in
/// a fan (the long edge of one is a short edge of the other) move by their
/// depth in the fan, each in the direction of the fan's outermost triangle.
/// The width is a small fraction of the smallest altitude of the proper
/// triangles around the fan.
///
/// positions: one per vertex; triangles: three vertex ids per triangle, all
/// oriented alike. The moved positions are rounded to single precision, as
/// surfaces store them. Returns an empty vector when no triangle has
/// collinear corners, or when the moves would turn a proper triangle over or
/// leave a collinear one (a fan without a proper triangle at its root, a
/// corner repeated, an edge of more than two triangles): then the surface is
/// used as it is.
std::vector<Vector3> WidenCollinearTriangles(const std::vector<Vector3>& positions,
                                             const std::vector<int>& triangles);

/// A copy of surface whose collinear-corner triangles are widened as above
/// (same vertex, edge and triangle ids; normals recomputed); null when
/// nothing is widened.
std::unique_ptr<const Surface> WidenedSurface(const Surface& surface);

}  // namespace loomik
