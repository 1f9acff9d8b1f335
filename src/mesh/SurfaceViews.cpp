/*
 * Inverts the oriented triangle list in one pass; corner c belongs to triangle c / 3, so corner 7
 * to triangle 2.
 */
#include "mesh/SurfaceViews.h"

namespace loomik {

std::vector<std::vector<int>> TrianglesAtVertices(const Surface& surface) {
  const std::vector<int>& tris = surface.orientTriangles;
  std::vector<std::vector<int>> at(surface.vertices.size());
  for (std::size_t c = 0; c < tris.size(); ++c) at[std::size_t(tris[c])].push_back(int(c / 3));
  return at;
}

}  // namespace loomik
