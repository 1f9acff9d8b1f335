/*
 * Groups vertices into connected components with a union-find over the edges, then derives a genus
 * for each from its own Euler characteristic and boundary loop count. The labels from the first
 * step index the tallies of the second.
 */
#include "mesh/SurfaceComponents.h"

#include <algorithm>
#include <numeric>

#include "mesh/LoadData.h"

namespace loomik {
namespace {

int Root(std::vector<int>& parent, int v) {
  while (parent[v] != v) {
    // Pointing each visited vertex at its grandparent shortens later searches.
    parent[v] = parent[parent[v]];
    v = parent[v];
  }
  return v;
}

}  // namespace

SurfaceComponents FindSurfaceComponents(const Surface& mesh) {
  const int n = int(mesh.vertices.size());
  std::vector<int> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  for (const MeshEdge& e : mesh.edges) {
    const int a = Root(parent, e.v0), b = Root(parent, e.v1);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);  // the root is the lowest vertex id
  }
  SurfaceComponents components;
  components.componentOfVertex.assign(n, -1);
  for (int v = 0; v < n; ++v) {
    if (mesh.vertices[v].adjEdges.empty()) continue;
    const int root = Root(parent, v);
    // The root has the lowest id in its component, so this ascending pass has numbered it before
    // it reaches any other member.
    if (root == v) components.componentOfVertex[v] = components.count++;
    else components.componentOfVertex[v] = components.componentOfVertex[root];
  }
  return components;
}

std::vector<int> ComponentGenera(const Surface& mesh, const SurfaceComponents& components,
                                 const std::vector<BoundaryLoop>& meshBoundaries) {
  const std::vector<int>& of = components.componentOfVertex;
  std::vector<int> chi(components.count, 0), loops(components.count, 0);
  for (int c : of)
    if (c >= 0) ++chi[c];
  // Both ends of an edge share a component, so one end is enough; a tetrahedron gives 4 - 6 + 4 =
  // 2.
  for (const MeshEdge& e : mesh.edges) --chi[of[e.v0]];
  for (const MeshTriangle& t : mesh.triangles) ++chi[of[t.v0]];
  // Reads the loop's first entry, so no loop may be empty.
  for (const BoundaryLoop& loop : meshBoundaries) ++loops[of[mesh.edges[loop.front().first].v0]];
  std::vector<int> genera(components.count);
  for (int c = 0; c < components.count; ++c) genera[c] = GenusFromEulerCharacteristic(chi[c], loops[c]);
  return genera;
}

}  // namespace loomik
