#pragma once

// What must hold for the loops on the mesh of any run: the arc paths and
// their twins, the horizontal loops, the separated copies and the edge
// walks. The tests run these checks on the bundled surfaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "LoopsRun.h"
#include "loops/MapLoopsBackToMeshLevelSetAndArc.h"
#include "shortening/AnnotationComputation.h"
#include "shortening/Z2Algebra.h"

namespace loomik::testing {

/// Every arc of a vertical loop runs down from its upper to its lower
/// critical vertex through points inside mesh edges, within the arc's
/// heights, each segment inside one triangle. The offset twin has the same
/// ends, types and point count and meets the path nowhere else;
/// edgeIntersectArcs lists exactly the path points inside edges. Arcs of no
/// vertical loop have no path.
inline void ExpectArcPathsAndTwins(const LoopsRun& run) {
  const trovReebGraph& g = run.graph;
  const ArcPathsOnMesh& paths = run.paths;
  const Surface& mesh = run.data.mesh;
  const std::size_t arcs = g.pVecSimplifiedArc.size();
  ASSERT_EQ(paths.pathArcOnMesh.size(), arcs);
  ASSERT_EQ(paths.offsetPathArcOnMesh.size(), arcs);
  ASSERT_EQ(paths.pathArcOnMeshPointType.size(), arcs);
  ASSERT_EQ(paths.offsetPathArcOnMeshPointType.size(), arcs);
  ASSERT_EQ(paths.edgeIntersectArcs.size(), mesh.vecEdge.size());

  std::set<int> used;
  for (const trovReebPath& loop : g.initVerticalLoops)
    used.insert(loop.simpArcIndexSet.begin(), loop.simpArcIndexSet.end());
  std::vector<std::vector<std::pair<int, int>>> listed(mesh.vecEdge.size());
  for (int X = 0; X < int(arcs); ++X) {
    SCOPED_TRACE(::testing::Message() << "arc " << X);
    const std::vector<PointType>& T = paths.pathArcOnMeshPointType[X];
    const std::vector<Vector3>& P = paths.pathArcOnMesh[X].vecPoints;
    const std::vector<Vector3>& O = paths.offsetPathArcOnMesh[X].vecPoints;
    if (!used.count(X)) {
      EXPECT_TRUE(T.empty() && P.empty() && O.empty());
      continue;
    }
    const int low = g.pVecSimplifiedArc[X].nCriticalNode0, high = g.pVecSimplifiedArc[X].nCriticalNode1;
    const std::size_t n = T.size();
    ASSERT_GE(n, 2u);
    ASSERT_EQ(P.size(), n);
    ASSERT_EQ(O.size(), n);
    EXPECT_EQ(paths.offsetPathArcOnMeshPointType[X], T);
    EXPECT_EQ(T.front(), PointType(high, 0));
    EXPECT_EQ(T.back(), PointType(low, 0));
    EXPECT_TRUE(P.front() == mesh.Position(high) && O.front() == mesh.Position(high));
    EXPECT_TRUE(P.back() == mesh.Position(low) && O.back() == mesh.Position(low));
    for (std::size_t t = 0; t + 1 < n; ++t)
      EXPECT_FALSE(CommonTriangles(mesh, T[t], T[t + 1]).empty()) << "segment " << t;
    for (std::size_t t = 1; t + 1 < n; ++t) {
      ASSERT_EQ(T[t].second, 1) << "point " << t;
      const int e = T[t].first;
      EXPECT_TRUE(InsideEdge(mesh, e, P[t]) && InsideEdge(mesh, e, O[t])) << "point " << t;
      for (const Vector3& p : {P[t], O[t]}) {
        EXPECT_GT(p * g.heightDirection, g.Height(low));
        EXPECT_LT(p * g.heightDirection, g.Height(high));
      }
      for (std::size_t s = 1; s + 1 < n; ++s) EXPECT_NE(O[t], P[s]) << "twin point " << t << ", path point " << s;
      listed[e].emplace_back(X, int(t));
    }
  }
  EXPECT_EQ(paths.edgeIntersectArcs, listed);
}

/// One horizontal loop per vertical loop: a closed polygon through edges
/// that cross its level, cut on an arc leaving the loop's base upwards, above
/// the base and below both the next base and every other point of that arc's
/// twin. The arc's own path crosses the level only where the loop runs.
inline void ExpectHorizontalLoopsJustAboveTheirBase(const LoopsRun& run) {
  const trovReebGraph& g = run.graph;
  const ArcPathsOnMesh& paths = run.paths;
  const Surface& mesh = run.data.mesh;
  const int genus = run.Genus();
  ASSERT_EQ(int(paths.levelsetOnMesh.size()), genus);
  ASSERT_EQ(int(paths.levelsetOnMeshPointType.size()), genus);
  ASSERT_EQ(int(paths.initSimplifiedArcIdForHorizontalLoops.size()), genus);
  for (int i = 0; i < genus; ++i) {
    SCOPED_TRACE(::testing::Message() << "loop " << i);
    const int base = g.criticalPairing[i].second, arc = paths.initSimplifiedArcIdForHorizontalLoops[i];
    const IndexList& up = g.pVecReebNode[base].ptrArcUpId;
    EXPECT_TRUE(arc + 1 == g.pListReebArc[up.head].clusterLabel || arc + 1 == g.pListReebArc[up.tail].clusterLabel);

    const std::vector<Vector3>& p = paths.levelsetOnMesh[i].vecPoints;
    const std::vector<PointType>& types = paths.levelsetOnMeshPointType[i];
    ASSERT_GE(p.size(), 4u);
    ASSERT_EQ(types.size(), p.size());
    EXPECT_EQ(p.front(), p.back());
    EXPECT_EQ(types.front(), types.back());
    const double L = p.front() * g.heightDirection;
    EXPECT_GT(L, g.Height(base));
    if (i + 1 < genus) {
      EXPECT_LT(L, g.Height(g.criticalPairing[i + 1].second));
    }
    const std::vector<Vector3>& twin = paths.offsetPathArcOnMesh[arc].vecPoints;
    for (std::size_t t = 0; t + 1 < twin.size(); ++t) EXPECT_LT(L, twin[t] * g.heightDirection) << "twin point " << t;

    std::set<int> crossed;  // the triangles the loop runs through
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
      ASSERT_EQ(types[k].second, 1);
      const _SimpleMeshEdge& e = mesh.vecEdge[types[k].first];
      EXPECT_TRUE((g.Height(e.v0) < L) != (g.Height(e.v1) < L));
      EXPECT_TRUE(InsideEdge(mesh, types[k].first, p[k]));
      EXPECT_NEAR(p[k] * g.heightDirection, L, 1e-9 * (1 + std::abs(L)));
      const std::set<int> common = CommonTriangles(mesh, types[k], types[k + 1]);
      EXPECT_FALSE(common.empty()) << "point " << k;
      crossed.insert(common.begin(), common.end());
    }
    const std::vector<PointType>& T = paths.pathArcOnMeshPointType[arc];
    const std::vector<Vector3>& P = paths.pathArcOnMesh[arc].vecPoints;
    for (std::size_t s = 0; s + 1 < P.size(); ++s) {
      if ((P[s] * g.heightDirection - L) * (P[s + 1] * g.heightDirection - L) >= 0) continue;
      const std::set<int> segment = CommonTriangles(mesh, T[s], T[s + 1]);
      EXPECT_TRUE(std::any_of(segment.begin(), segment.end(), [&](int t) { return crossed.count(t) > 0; }))
          << "the arc path crosses the level away from the loop, segment " << s;
    }
  }
}

/// On an edge carrying m path points and their m twins, the 2m points of the
/// separated copies sit at r / (2m + 1) of the way from v0, r = 1 ... 2m, in
/// the order the original points have along the edge; the path ends stay.
inline void ExpectSeparatedCopiesSpreadEvenly(const LoopsRun& run) {
  const ArcPathsOnMesh& paths = run.paths;
  const Surface& mesh = run.data.mesh;
  ASSERT_EQ(paths.sepPathArcOnMesh.size(), paths.pathArcOnMesh.size());
  ASSERT_EQ(paths.sepOffsetPathArcOnMesh.size(), paths.offsetPathArcOnMesh.size());
  for (std::size_t X = 0; X < paths.pathArcOnMesh.size(); ++X) {
    const std::vector<Vector3>& P = paths.pathArcOnMesh[X].vecPoints;
    ASSERT_EQ(paths.sepPathArcOnMesh[X].vecPoints.size(), P.size());
    ASSERT_EQ(paths.sepOffsetPathArcOnMesh[X].vecPoints.size(), P.size());
    if (P.empty()) continue;
    EXPECT_TRUE(paths.sepPathArcOnMesh[X].vecPoints.front() == P.front());
    EXPECT_TRUE(paths.sepPathArcOnMesh[X].vecPoints.back() == P.back());
  }
  for (std::size_t e = 0; e < mesh.vecEdge.size(); ++e) {
    const std::vector<std::pair<int, int>>& onEdge = paths.edgeIntersectArcs[e];
    if (onEdge.empty()) continue;
    const Vector3 v0 = mesh.Position(mesh.vecEdge[e].v0), v1 = mesh.Position(mesh.vecEdge[e].v1);
    std::vector<std::pair<double, double>> distances;  // (before, after) from v0
    for (const auto& [arc, t] : onEdge) {
      distances.emplace_back(norm(paths.pathArcOnMesh[arc].vecPoints[t] - v0),
                             norm(paths.sepPathArcOnMesh[arc].vecPoints[t] - v0));
      distances.emplace_back(norm(paths.offsetPathArcOnMesh[arc].vecPoints[t] - v0),
                             norm(paths.sepOffsetPathArcOnMesh[arc].vecPoints[t] - v0));
      EXPECT_TRUE(InsideEdge(mesh, int(e), paths.sepPathArcOnMesh[arc].vecPoints[t]));
      EXPECT_TRUE(InsideEdge(mesh, int(e), paths.sepOffsetPathArcOnMesh[arc].vecPoints[t]));
    }
    std::sort(distances.begin(), distances.end());
    const double step = norm(v1 - v0) / double(distances.size() + 1);
    for (std::size_t r = 0; r < distances.size(); ++r)
      EXPECT_NEAR(distances[r].second, double(r + 1) * step, 1e-9 * norm(v1 - v0)) << "edge " << e;
  }
}

/// The 2g walks of a run: each passes VerifyingEmbeddedPath and is closed, a
/// vertical walk starts at the base of its loop, and the Z2 classes of the
/// walks (from the edge annotations of the mesh) are independent, so none
/// bounds. Independence is what the loops are for: vertical loop i meets
/// horizontal loop i once and no horizontal loop of a lower base.
inline void ExpectIndependentClosedWalks(const LoopsRun& run) {
  const Surface& mesh = run.data.mesh;
  const EmbeddedLoops& loops = run.loops;
  const int g = run.Genus();
  ASSERT_EQ(int(loops.vecVerticalLoopEdgePathOnMesh_Vertex.size()), g);
  ASSERT_EQ(int(loops.vecVerticalLoopEdgePathOnMesh_Edge.size()), g);
  ASSERT_EQ(int(loops.vecHorizontalLoopEdgePathOnMesh_Vertex.size()), g);
  ASSERT_EQ(int(loops.vecHorizontalLoopEdgePathOnMesh_Edge.size()), g);

  const std::vector<Annotation> edgeClasses = ComputeAnnotation(mesh);
  const MapLoopsBackToMeshLevelSetAndArc walker(mesh);
  std::vector<Annotation> classes;
  for (int k = 0; k < 2 * g; ++k) {
    const bool vertical = k < g;
    const int i = vertical ? k : k - g;
    SCOPED_TRACE(::testing::Message() << (vertical ? "vertical" : "horizontal") << " loop " << i);
    const std::vector<int>& V =
        (vertical ? loops.vecVerticalLoopEdgePathOnMesh_Vertex : loops.vecHorizontalLoopEdgePathOnMesh_Vertex)[i];
    const std::vector<int>& E =
        (vertical ? loops.vecVerticalLoopEdgePathOnMesh_Edge : loops.vecHorizontalLoopEdgePathOnMesh_Edge)[i];
    ASSERT_TRUE(walker.VerifyingEmbeddedPath(V, E));
    EXPECT_EQ(V.front(), V.back());
    if (vertical) {
      EXPECT_EQ(V.front(), run.graph.initVerticalLoops[i].nodeIndexSet.front());
    }
    Annotation sum(edgeClasses.front().size(), 0);
    for (int e : E) AddAnnotations(sum, edgeClasses[e], sum);
    EXPECT_FALSE(IsZero(sum)) << "the walk bounds";
    classes.push_back(sum);
  }
  EXPECT_FALSE(AreDependent(classes));
}

}  // namespace loomik::testing
