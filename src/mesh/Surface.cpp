/*
 * Replaces the stage orientation together with its normals, and answers edge and triangle lookups
 * by scanning short id lists.
 */
#include "mesh/Surface.h"

#include "mesh/MeshNavigation.h"

namespace loomik {

void Surface::Orient(std::vector<int> triangles) {
  orientTriangles = std::move(triangles);
  // Each normal's sign follows its triangle's vertex order, so the old ones cannot outlive the old
  // list.
  normals.clear();
  normals.reserve(orientTriangles.size() / 3);
  for (std::size_t c = 0; c + 2 < orientTriangles.size(); c += 3)
    normals.push_back(TriangleNormal(*this, orientTriangles[c], orientTriangles[c + 1], orientTriangles[c + 2]));
}

bool Surface::EdgeOnTriangle(int eid, int fid) const {
  const MeshTriangle& t = triangles[fid];
  return eid == t.e01 || eid == t.e02 || eid == t.e12;
}

std::pair<int, bool> Surface::EdgeIndex(int src, int dst) const {
  for (int id : vertices[src].adjEdges) {
    const MeshEdge& e = edges[id];
    if (HasEnd(e, dst)) return {id, true};
  }
  // Edge 0 is a real id, so only the flag tells a miss.
  return {0, false};
}

}  // namespace loomik
