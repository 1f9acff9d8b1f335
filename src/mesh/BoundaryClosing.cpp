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
int Spoke(Surface& mesh, std::map<int, int>& edge_mapping, int v, int m, int triangle) {
  const auto found = edge_mapping.find(v);
  if (found != edge_mapping.end()) {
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
  edge_mapping.emplace(v, id);
  mesh.vertices[v].adjEdges.push_back(id);
  mesh.vertices[m].adjEdges.push_back(id);
  return id;
}

}  // namespace

bool CheckBoundaries(const Surface& inMesh, std::vector<BoundaryLoop>& boundries) {
  const int edgeCount = int(inMesh.edges.size());
  std::vector<bool> edge_flag(inMesh.edges.size(), false);
  bool found = false;

  for (int i = 0; i < edgeCount; ++i) {
    if (!edge_flag[i] && IsBoundaryEdge(inMesh.edges[i])) {
      const int s = inMesh.edges[i].v0;
      int u = inMesh.edges[i].v1;
      int d = i;
      int k = 1;
      BoundaryLoop loop;
      while (u != s) {
        loop.emplace_back(d, inMesh.edges[d].adjTriangles[0]);
        edge_flag[d] = true;
        // Leave u by its first boundary edge (in adjEdges order) not walked yet.
        int next = -1;
        for (int e : inMesh.vertices[u].adjEdges) {
          if (!edge_flag[e] && IsBoundaryEdge(inMesh.edges[e])) {
            next = e;
            break;
          }
        }
        if (next < 0)
          throw FatalError({"READING MESH MODEL ERROR : ", "--- CAN NOT FIND ADJACENT BOUDNARY EDGE !",
                            "--- PLEASE CHECK THE MESH MODEL"},
                           kExitBadMesh, ErrorKind::kFinal);
        if (k > edgeCount)
          throw FatalError({"READING MESH MODEL ERROR : ", "--- PLEASE CHECK THE MESH MODEL"}, kExitBadMesh, ErrorKind::kFinal);
        const MeshEdge& e = inMesh.edges[next];
        u = OtherEnd(e, u);
        ++k;
        d = next;
      }
      loop.emplace_back(d, inMesh.edges[d].adjTriangles[0]);
      edge_flag[d] = true;
      boundries.push_back(std::move(loop));
      found = true;
    }
    edge_flag[i] = true;
  }
  return found;
}

void FindEdgeOrientation(const Surface& inMesh, int fid, std::pair<int, int>& EdgeOrientation) {
  const std::vector<int>& tris = inMesh.fileTriangles;
  const int T[4] = {tris[3 * std::size_t(fid)], tris[3 * std::size_t(fid) + 1],
                    tris[3 * std::size_t(fid) + 2], tris[3 * std::size_t(fid)]};
  for (int i = 0; i < 3; ++i) {
    if (EdgeOrientation == std::make_pair(T[i], T[i + 1]) || EdgeOrientation == std::make_pair(T[i + 1], T[i]))
      EdgeOrientation = {T[i + 1], T[i]};
  }
}

void CloseHoles(Surface& inMesh, const std::vector<BoundaryLoop>& meshBoundaries, std::set<int>& extraVertices) {
  for (const BoundaryLoop& loop : meshBoundaries) {
    // Centroid of the loop's vertices, summed in double in walking order.
    Vector3 centroid;
    for (std::size_t j = 0; j < loop.size(); ++j) {
      const MeshEdge& cur = inMesh.edges[loop[j].first];
      const MeshEdge& next = inMesh.edges[loop[(j + 1) % loop.size()].first];
      centroid += inMesh.Position(SharedVertex(cur, next));
    }
    centroid /= double(loop.size());

    const int m = int(inMesh.vertices.size());
    extraVertices.insert(m);
    MeshVertex apex;
    apex.x = float(centroid[0]);
    apex.y = float(centroid[1]);
    apex.z = float(centroid[2]);
    inMesh.vertices.push_back(apex);

    std::map<int, int> edge_mapping;
    for (const auto& [e, t] : loop) {
      const int T = int(inMesh.triangles.size());
      std::pair<int, int> O(inMesh.edges[e].v0, inMesh.edges[e].v1);
      FindEdgeOrientation(inMesh, t, O);
      inMesh.fileTriangles.insert(inMesh.fileTriangles.end(), {O.first, O.second, m});
      inMesh.orientTriangles.insert(inMesh.orientTriangles.end(), {O.first, O.second, m});
      inMesh.normals.push_back(TriangleNormal(inMesh, O.first, O.second, m));

      MeshEdge& boundary = inMesh.edges[e];
      ++boundary.triangleCount;
      boundary.adjTriangles[1] = T;

      MeshTriangle tri;
      tri.v0 = boundary.v0;
      tri.v1 = boundary.v1;
      tri.v2 = m;
      tri.e01 = e;
      tri.e12 = Spoke(inMesh, edge_mapping, tri.v1, m, T);
      tri.e02 = Spoke(inMesh, edge_mapping, tri.v0, m, T);
      inMesh.triangles.push_back(tri);
    }
  }
}

}  // namespace loomik
