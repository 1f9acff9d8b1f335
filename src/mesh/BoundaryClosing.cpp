/*
 * Finds the open borders of a mesh and caps each with a fan of triangles around a new centre
 * vertex. CheckBoundaries records each border edge with its one triangle, and CloseHoles needs
 * those ids unchanged, so the mesh must not be rebuilt between the two calls. The existing
 * triangle gives the direction of the new one through FindEdgeOrientation, while Spoke lets
 * neighbouring fan triangles share their inner edges.
 */
#include "mesh/BoundaryClosing.h"

#include <map>

#include "common/FatalError.h"
#include "mesh/MeshNavigation.h"

namespace loomik {
namespace {

bool IsBoundaryEdge(const MeshEdge& e) { return e.triangleCount == 1; }

/// Returns the spoke joining boundary vertex v to the cone apex m, creating it
/// for the first triangle that needs it; the spoke's triangle count grows by
/// one either way.
int Spoke(Surface& mesh, std::map<int, int>& spokes, int v, int m, int triangle) {
  const auto found = spokes.find(v);
  if (found != spokes.end()) {
    MeshEdge& spoke = mesh.edges[found->second];
    ++spoke.triangleCount;
    spoke.adjTriangles[1] = triangle;
    return found->second;
  }
  MeshEdge spoke;
  spoke.v0 = v;
  spoke.v1 = m;
  spoke.adjTriangles[0] = triangle;
  spoke.adjTriangles[1] = -1;
  spoke.triangleCount = 1;
  const int id = int(mesh.edges.size());
  mesh.edges.push_back(spoke);
  spokes.emplace(v, id);
  mesh.vertices[v].adjEdges.push_back(id);
  mesh.vertices[m].adjEdges.push_back(id);
  return id;
}

}  // namespace

bool CheckBoundaries(const Surface& mesh, std::vector<BoundaryLoop>& boundaries) {
  const int edgeCount = int(mesh.edges.size());
  std::vector<bool> seen(mesh.edges.size(), false);
  bool found = false;

  for (int i = 0; i < edgeCount; ++i) {
    if (!seen[i] && IsBoundaryEdge(mesh.edges[i])) {
      // The walk leaves v0 through v1 and ends on its first return to v0. For edges 0-1, 1-2 and
      // 2-0, s is 0 and u runs 1, 2, 0.
      const int s = mesh.edges[i].v0;
      int u = mesh.edges[i].v1;
      int d = i;
      int k = 1;
      BoundaryLoop loop;
      while (u != s) {
        loop.emplace_back(d, mesh.edges[d].adjTriangles[0]);
        // Marked before the search at u, so the walk cannot turn back along the edge it came by.
        seen[d] = true;
        // Leave u by its first boundary edge (in adjEdges order) not walked yet.
        int next = -1;
        for (int e : mesh.vertices[u].adjEdges) {
          if (!seen[e] && IsBoundaryEdge(mesh.edges[e])) {
            next = e;
            break;
          }
        }
        if (next < 0)
          throw FatalError({"READING MESH MODEL ERROR : ", "--- CAN NOT FIND ADJACENT BOUDNARY EDGE !",
                            "--- PLEASE CHECK THE MESH MODEL"},
                           kExitBadMesh, ErrorKind::kFinal);
        // k counts the edges taken, so this bounds the walk by the number of edges in the mesh.
        if (k > edgeCount)
          throw FatalError({"READING MESH MODEL ERROR : ", "--- PLEASE CHECK THE MESH MODEL"}, kExitBadMesh, ErrorKind::kFinal);
        const MeshEdge& e = mesh.edges[next];
        u = OtherEnd(e, u);
        ++k;
        d = next;
      }
      // The loop above stores an edge only when leaving its far end, so the edge that returns to s
      // is still to be added.
      loop.emplace_back(d, mesh.edges[d].adjTriangles[0]);
      seen[d] = true;
      boundaries.push_back(std::move(loop));
      found = true;
    }
    seen[i] = true;
  }
  return found;
}

void FindEdgeOrientation(const Surface& mesh, int fid, std::pair<int, int>& orientation) {
  const std::vector<int>& tris = mesh.fileTriangles;
  const int corners[4] = {tris[3 * std::size_t(fid)], tris[3 * std::size_t(fid) + 1],
                          tris[3 * std::size_t(fid) + 2], tris[3 * std::size_t(fid)]};
  // The first corner is repeated in corners to cover the third side. For triangle (4, 7, 9), both
  // (4, 7) and (7, 4) become (7, 4), and the side 9-4 becomes (4, 9).
  for (int i = 0; i < 3; ++i) {
    if (orientation == std::make_pair(corners[i], corners[i + 1]) ||
        orientation == std::make_pair(corners[i + 1], corners[i]))
      orientation = {corners[i + 1], corners[i]};
  }
}

void CloseHoles(Surface& mesh, const std::vector<BoundaryLoop>& meshBoundaries, std::set<int>& extraVertices) {
  for (const BoundaryLoop& loop : meshBoundaries) {
    // Centroid of the loop's vertices, summed in double in walking order.
    Vector3 centroid;
    // Consecutive edges meet in one vertex, and the modulo pairs the last edge with the first, so
    // each step of the walk adds one vertex to the sum.
    for (std::size_t j = 0; j < loop.size(); ++j) {
      const MeshEdge& cur = mesh.edges[loop[j].first];
      const MeshEdge& next = mesh.edges[loop[(j + 1) % loop.size()].first];
      centroid += mesh.Position(SharedVertex(cur, next));
    }
    centroid /= double(loop.size());

    // Taken before the push, so m is the index the apex receives. The apex must be stored before
    // the triangles are built, since their normals use it.
    const int m = int(mesh.vertices.size());
    extraVertices.insert(m);
    MeshVertex apex;
    apex.x = float(centroid[0]);
    apex.y = float(centroid[1]);
    apex.z = float(centroid[2]);
    mesh.vertices.push_back(apex);

    // One map per loop, because spokes to different apexes must not be shared.
    std::map<int, int> spokes;
    for (const auto& [e, t] : loop) {
      const int newTriangle = int(mesh.triangles.size());
      std::pair<int, int> oriented(mesh.edges[e].v0, mesh.edges[e].v1);
      FindEdgeOrientation(mesh, t, oriented);
      // Three entries are appended for each triangle, which keeps both lists in step with
      // mesh.triangles; FindEdgeOrientation relies on this when it reads from 3 * fid.
      mesh.fileTriangles.insert(mesh.fileTriangles.end(), {oriented.first, oriented.second, m});
      mesh.orientTriangles.insert(mesh.orientTriangles.end(), {oriented.first, oriented.second, m});
      mesh.normals.push_back(TriangleNormal(mesh, oriented.first, oriented.second, m));

      MeshEdge& boundary = mesh.edges[e];
      ++boundary.triangleCount;
      boundary.adjTriangles[1] = newTriangle;

      MeshTriangle tri;
      // The ends are copied into tri before the Spoke calls, because Spoke may grow mesh.edges and
      // invalidate the boundary reference. They follow the edge's stored order; the orientation is
      // kept in the index lists above.
      tri.v0 = boundary.v0;
      tri.v1 = boundary.v1;
      tri.v2 = m;
      tri.e01 = e;
      // newTriangle is the index this triangle gets from the push below. Its neighbour in the fan
      // finds the same spoke and fills the second triangle slot.
      tri.e12 = Spoke(mesh, spokes, tri.v1, m, newTriangle);
      tri.e02 = Spoke(mesh, spokes, tri.v0, m, newTriangle);
      mesh.triangles.push_back(tri);
    }
  }
}

}  // namespace loomik
