#include "mesh/Surface.h"

#include "mesh/MeshNavigation.h"

namespace loomik {

int Surface::TriangleAdjacentToOneEdgesOneVertex(int e0, int opp_v) const {
  const _SimpleMeshEdge& e = vecEdge[e0];
  const _SimpleMeshTriangle& t = vecTriangle[e.AdjTri[0]];
  if (HasCorner(t, opp_v)) return e.AdjTri[0];
  return e.AdjTri[1];
}

int Surface::OppositeVertex(int t, int e) const {
  const _SimpleMeshTriangle& tri = vecTriangle[t];
  const _SimpleMeshEdge& edge = vecEdge[e];
  if (tri.v0 != edge.v0 && tri.v0 != edge.v1) return tri.v0;
  if (tri.v1 != edge.v0 && tri.v1 != edge.v1) return tri.v1;
  return tri.v2;
}

bool Surface::EdgeOnTriangle(int eid, int fid) const {
  const _SimpleMeshTriangle& t = vecTriangle[fid];
  return eid == t.e01 || eid == t.e02 || eid == t.e12;
}

void Surface::EdgeConnectingTwoVertices(int /*src_x*/, int dist_y, int eid_y, int nTriangleIdx, int& outEdge) const {
  const _SimpleMeshTriangle& t = vecTriangle[nTriangleIdx];
  const int k = (eid_y == t.e01) ? t.e02 : t.e01;
  const _SimpleMeshEdge& ek = vecEdge[k];
  if (HasEnd(ek, dist_y))
    outEdge = k;
  else
    outEdge = t.e01 + t.e02 + t.e12 - eid_y - k;
}

std::pair<int, bool> Surface::EdgeIndex(int src, int dst) const {
  for (int id : vecVertex[src].adjEdges) {
    const _SimpleMeshEdge& e = vecEdge[id];
    if (HasEnd(e, dst)) return {id, true};
  }
  return {0, false};
}

}  // namespace loomik
