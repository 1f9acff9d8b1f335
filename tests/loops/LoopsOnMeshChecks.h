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
#include "support/LoopChecks.h"
#include "loops/MapLoopsBackToMeshLevelSetAndArc.h"
#include "shortening/AnnotationComputation.h"
#include "shortening/Z2Algebra.h"

namespace loomik::testing {

/// Every arc of a vertical loop runs down from its upper to its lower
/// critical vertex through points inside mesh edges, within the arc's
/// heights, each segment inside one triangle. The offset twin has the same
/// ends, types and point count and meets the path nowhere else;
/// edgeArcPoints lists exactly the path points inside edges. Arcs of no
/// vertical loop have no path.
inline void ExpectArcPathsAndTwins(const LoopsRun& run) {
  const ReebGraph& g = run.graph;
  const LoopBasis& basis = run.basis;
  const ArcPathsOnMesh& paths = run.paths;
  const Surface& mesh = run.data.mesh;
  const std::size_t arcs = basis.simplifiedArcs.size();
  ASSERT_EQ(paths.arcPaths.size(), arcs);
  ASSERT_EQ(paths.offsetArcPaths.size(), arcs);
  ASSERT_EQ(paths.arcPathPointTypes.size(), arcs);
  ASSERT_EQ(paths.offsetArcPathPointTypes.size(), arcs);
  ASSERT_EQ(paths.edgeArcPoints.size(), mesh.edges.size());

  std::set<int> used;
  for (const ReebLoop& loop : basis.verticalLoops)
    used.insert(loop.arcs.begin(), loop.arcs.end());
  std::vector<std::vector<std::pair<int, int>>> listed(mesh.edges.size());
  for (int X = 0; X < int(arcs); ++X) {
    SCOPED_TRACE(::testing::Message() << "arc " << X);
    const std::vector<PointType>& T = paths.arcPathPointTypes[X];
    const std::vector<Vector3>& P = paths.arcPaths[X].points;
    const std::vector<Vector3>& O = paths.offsetArcPaths[X].points;
    if (!used.count(X)) {
      EXPECT_TRUE(T.empty() && P.empty() && O.empty());
      continue;
    }
    const int low = basis.simplifiedArcs[X].lowerNode, high = basis.simplifiedArcs[X].upperNode;
    const std::size_t n = T.size();
    ASSERT_GE(n, 2u);
    ASSERT_EQ(P.size(), n);
    ASSERT_EQ(O.size(), n);
    EXPECT_EQ(paths.offsetArcPathPointTypes[X], T);
    EXPECT_EQ(T.front(), PointType(high, PointKind::kVertex));
    EXPECT_EQ(T.back(), PointType(low, PointKind::kVertex));
    EXPECT_TRUE(P.front() == mesh.Position(high) && O.front() == mesh.Position(high));
    EXPECT_TRUE(P.back() == mesh.Position(low) && O.back() == mesh.Position(low));
    for (std::size_t t = 0; t + 1 < n; ++t)
      EXPECT_FALSE(CommonTriangles(mesh, T[t], T[t + 1]).empty()) << "segment " << t;
    for (std::size_t t = 1; t + 1 < n; ++t) {
      ASSERT_EQ(T[t].kind, PointKind::kEdge) << "point " << t;
      const int e = T[t].id;
      EXPECT_TRUE(InsideEdge(mesh, e, P[t]) && InsideEdge(mesh, e, O[t])) << "point " << t;
      for (const Vector3& p : {P[t], O[t]}) {
        EXPECT_GT(p * g.heightDirection, g.Height(low));
        EXPECT_LT(p * g.heightDirection, g.Height(high));
      }
      for (std::size_t s = 1; s + 1 < n; ++s) EXPECT_NE(O[t], P[s]) << "twin point " << t << ", path point " << s;
      listed[e].emplace_back(X, int(t));
    }
  }
  EXPECT_EQ(paths.edgeArcPoints, listed);
}

/// One horizontal loop per vertical loop: a closed polygon through edges
/// that cross its level, cut on an arc leaving the loop's base upwards, above
/// the base and below both the next base and every other point of that arc's
/// twin. The arc's own path crosses the level only where the loop runs.
inline void ExpectHorizontalLoopsJustAboveTheirBase(const LoopsRun& run) {
  const ReebGraph& g = run.graph;
  const LoopBasis& basis = run.basis;
  const ArcPathsOnMesh& paths = run.paths;
  const Surface& mesh = run.data.mesh;
  const int genus = run.Genus();
  ASSERT_EQ(int(paths.levelSets.size()), genus);
  ASSERT_EQ(int(paths.levelSetPointTypes.size()), genus);
  ASSERT_EQ(int(paths.levelSetArcs.size()), genus);
  for (int i = 0; i < genus; ++i) {
    SCOPED_TRACE(::testing::Message() << "loop " << i);
    const int base = basis.criticalPairing[i].second, arc = paths.levelSetArcs[i];
    const IndexList& up = g.nodes[base].upArcs;
    EXPECT_TRUE(arc + 1 == basis.arcLabel[up.head] || arc + 1 == basis.arcLabel[up.tail]);

    const std::vector<Vector3>& p = paths.levelSets[i].points;
    const std::vector<PointType>& types = paths.levelSetPointTypes[i];
    ASSERT_GE(p.size(), 4u);
    ASSERT_EQ(types.size(), p.size());
    EXPECT_EQ(p.front(), p.back());
    EXPECT_EQ(types.front(), types.back());
    const double L = p.front() * g.heightDirection;
    EXPECT_GT(L, g.Height(base));
    if (i + 1 < genus) {
      EXPECT_LT(L, g.Height(basis.criticalPairing[i + 1].second));
    }
    const std::vector<Vector3>& twin = paths.offsetArcPaths[arc].points;
    for (std::size_t t = 0; t + 1 < twin.size(); ++t) EXPECT_LT(L, twin[t] * g.heightDirection) << "twin point " << t;

    std::set<int> crossed;  // the triangles the loop runs through
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
      ASSERT_EQ(types[k].kind, PointKind::kEdge);
      const MeshEdge& e = mesh.edges[types[k].id];
      EXPECT_TRUE((g.Height(e.v0) < L) != (g.Height(e.v1) < L));
      EXPECT_TRUE(InsideEdge(mesh, types[k].id, p[k]));
      EXPECT_NEAR(p[k] * g.heightDirection, L, 1e-9 * (1 + std::abs(L)));
      const std::set<int> common = CommonTriangles(mesh, types[k], types[k + 1]);
      EXPECT_FALSE(common.empty()) << "point " << k;
      crossed.insert(common.begin(), common.end());
    }
    const std::vector<PointType>& T = paths.arcPathPointTypes[arc];
    const std::vector<Vector3>& P = paths.arcPaths[arc].points;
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
  ASSERT_EQ(paths.separatedArcPaths.size(), paths.arcPaths.size());
  ASSERT_EQ(paths.separatedOffsetArcPaths.size(), paths.offsetArcPaths.size());
  for (std::size_t X = 0; X < paths.arcPaths.size(); ++X) {
    const std::vector<Vector3>& P = paths.arcPaths[X].points;
    ASSERT_EQ(paths.separatedArcPaths[X].points.size(), P.size());
    ASSERT_EQ(paths.separatedOffsetArcPaths[X].points.size(), P.size());
    if (P.empty()) continue;
    EXPECT_TRUE(paths.separatedArcPaths[X].points.front() == P.front());
    EXPECT_TRUE(paths.separatedArcPaths[X].points.back() == P.back());
  }
  for (std::size_t e = 0; e < mesh.edges.size(); ++e) {
    const std::vector<std::pair<int, int>>& onEdge = paths.edgeArcPoints[e];
    if (onEdge.empty()) continue;
    const Vector3 v0 = mesh.Position(mesh.edges[e].v0), v1 = mesh.Position(mesh.edges[e].v1);
    std::vector<std::pair<double, double>> distances;  // (before, after) from v0
    for (const auto& [arc, t] : onEdge) {
      distances.emplace_back(Norm(paths.arcPaths[arc].points[t] - v0),
                             Norm(paths.separatedArcPaths[arc].points[t] - v0));
      distances.emplace_back(Norm(paths.offsetArcPaths[arc].points[t] - v0),
                             Norm(paths.separatedOffsetArcPaths[arc].points[t] - v0));
      EXPECT_TRUE(InsideEdge(mesh, int(e), paths.separatedArcPaths[arc].points[t]));
      EXPECT_TRUE(InsideEdge(mesh, int(e), paths.separatedOffsetArcPaths[arc].points[t]));
    }
    std::sort(distances.begin(), distances.end());
    const double step = Norm(v1 - v0) / double(distances.size() + 1);
    for (std::size_t r = 0; r < distances.size(); ++r)
      EXPECT_NEAR(distances[r].second, double(r + 1) * step, 1e-9 * Norm(v1 - v0)) << "edge " << e;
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
  ASSERT_EQ(int(loops.verticalLoopVertices.size()), g);
  ASSERT_EQ(int(loops.verticalLoopEdges.size()), g);
  ASSERT_EQ(int(loops.horizontalLoopVertices.size()), g);
  ASSERT_EQ(int(loops.horizontalLoopEdges.size()), g);

  const std::vector<Annotation> edgeClasses = ComputeAnnotation(mesh);
  const MapLoopsBackToMeshLevelSetAndArc walker(mesh);
  std::vector<Annotation> classes;
  for (int k = 0; k < 2 * g; ++k) {
    const bool vertical = k < g;
    const int i = vertical ? k : k - g;
    SCOPED_TRACE(::testing::Message() << (vertical ? "vertical" : "horizontal") << " loop " << i);
    const std::vector<int>& V =
        (vertical ? loops.verticalLoopVertices : loops.horizontalLoopVertices)[i];
    const std::vector<int>& E =
        (vertical ? loops.verticalLoopEdges : loops.horizontalLoopEdges)[i];
    ASSERT_TRUE(walker.VerifyingEmbeddedPath(V, E));
    EXPECT_EQ(V.front(), V.back());
    if (vertical) {
      EXPECT_EQ(V.front(), run.basis.verticalLoops[i].nodes.front());
    }
    Annotation sum(edgeClasses.front().size(), 0);
    for (int e : E) AddAnnotations(sum, edgeClasses[e], sum);
    EXPECT_FALSE(IsZero(sum)) << "the walk bounds";
    classes.push_back(sum);
  }
  EXPECT_FALSE(AreDependent(classes));
}

}  // namespace loomik::testing
