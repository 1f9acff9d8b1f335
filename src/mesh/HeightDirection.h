#pragma once

#include <vector>

#include "common/SeededRandom.h"
#include "mesh/Surface.h"

namespace loomik {

/// Draws random unit directions (z >= 0) from `random`, continuing from its
/// current state, until one is not within 1e-7 (in dot product) of
/// perpendicular to any mesh edge or to the diagonal across any edge, so that
/// neighbouring vertices get distinct heights. Makes at most 2001 draws; the
/// last one is the result whether or not it passed. A run seeds the generator
/// once and draws a further direction for every attempt.
Vector3 NextUniqueDirection(const Surface& mesh, SeededRandom& random);

/// One random unit direction with z >= 0 from `random`, as
/// NextUniqueDirection draws them.
Vector3 DrawRandomDirection(SeededRandom& random);

/// Height of one vertex along `direction`: (x dx + y dy) + z dz in double.
inline double HeightOf(const MeshVertex& v, const Vector3& direction) {
  return (double(v.x) * direction[0] + double(v.y) * direction[1]) + double(v.z) * direction[2];
}

/// Height of every vertex along `direction`, as HeightOf.
std::vector<double> VertexHeights(const Surface& mesh, const Vector3& direction);

}  // namespace loomik
