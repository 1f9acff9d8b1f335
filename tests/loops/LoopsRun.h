#pragma once

// A mesh taken through the pipeline up to the loops on the mesh, and the
// geometric questions the loop tests ask about points on the surface.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "loops/EmbedLoops.h"
#include "loops/LoopsOnMesh.h"
#include "loops/PathsOnMesh.h"
#include "mesh/MeshNavigation.h"
#include "support/ClosedSurfaces.h"
#include "support/LoopBasisRun.h"
#include "support/MeshFixtures.h"

namespace loomik::testing {

/// A mesh through its loop basis and the two records of the loops stage.
struct LoopsRun : LoopBasisRun {
  ArcPathsOnMesh paths;
  EmbeddedLoops loops;

  /// Everything up to the arc paths and horizontal loops, heights along the
  /// direction the program draws for the seed.
  void BuildPaths(unsigned seed) {
    Build(seed);
    paths = TraceArcPaths(graph, basis, console);
  }
  /// And the edge walks.
  void BuildWalks(unsigned seed) {
    BuildPaths(seed);
    loops = EmbedLoopsAsWalks(graph, basis, paths, console);
  }
};

/// The surfaces of positive genus of the shared table.
inline std::vector<ClosedSurface> SurfacesWithHandles() {
  std::vector<ClosedSurface> surfaces;
  for (const ClosedSurface& s : ClosedSurfaces())
    if (s.genus > 0) surfaces.push_back(s);
  return surfaces;
}

inline std::string SurfaceName(const ::testing::TestParamInfo<ClosedSurface>& info) { return info.param.name; }

/// The triangles that can hold a point of the given type: the two of an
/// edge, every one round a vertex.
inline std::set<int> Carriers(const Surface& mesh, const PointType& point) {
  std::set<int> triangles;
  if (point.kind == PointKind::kEdge) {
    for (int t : mesh.edges[point.id].adjTriangles)
      if (t >= 0) triangles.insert(t);
  } else {
    for (int e : mesh.vertices[point.id].adjEdges)
      for (int t : mesh.edges[e].adjTriangles)
        if (t >= 0) triangles.insert(t);
  }
  return triangles;
}

/// The triangles that hold both points: where the segment between them runs.
inline std::set<int> CommonTriangles(const Surface& mesh, const PointType& a, const PointType& b) {
  std::set<int> common;
  const std::set<int> ta = Carriers(mesh, a);
  for (int t : Carriers(mesh, b))
    if (ta.count(t)) common.insert(t);
  return common;
}

/// Whether p lies on mesh edge e, strictly between its ends.
inline bool InsideEdge(const Surface& mesh, int e, const Vector3& p) {
  const Vector3 a = mesh.Position(mesh.edges[e].v0), b = mesh.Position(mesh.edges[e].v1);
  const double length = Norm(b - a);
  return std::abs(Norm(p - a) + Norm(p - b) - length) < 1e-9 * (1 + length) && p != a && p != b;
}

}  // namespace loomik::testing
