#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "OctahedronPaths.h"
#include "PolygonChecks.h"
#include "linking/LinkNumberComputing.h"
#include "linking/LoopAlongArcs.h"
#include "linking/NonOverlappingCycles.h"

namespace loomik {
namespace {

using namespace testing;

/// Distance of a point from the octahedron's centre in its own norm: 1 on
/// the surface, more outside.
double OctaNorm(const Vector3& p) { return std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[2]); }

/// Arcs on the octahedron, each a path from its upper to its lower vertex
/// across one mesh edge: the plain ("self") path crosses it at 0.4, the
/// offset ("obj") path at 0.6. Loops J and K both run from the bottom up to
/// the top and back (J across the equator edges (E1, E2) and (E3, E4), K
/// across (E2, E3) and (E4, E1)), so they share both poles; loop N runs
/// between E1 and E3 across (T, E2) and (B, E4) and shares no node with K.
class BasisLoopPolygons : public OctahedronPaths {
 protected:
  void SetUp() override {
    OctahedronPaths::SetUp();
    for (const auto& [lower, upper, a, b] :
         {std::array{kBottom, kTop, kE1, kE2}, std::array{kBottom, kTop, kE3, kE4}, std::array{kBottom, kTop, kE2, kE3},
          std::array{kBottom, kTop, kE4, kE1}, std::array{kE1, kE3, kTop, kE2}, std::array{kE1, kE3, kBottom, kE4}}) {
      const int arc = AddArc(lower, upper, {AtVertex(upper), OnEdge(a, b, 0.4), AtVertex(lower)});
      record.separatedOffsetArcPaths.push_back({{P(upper), OnEdge(a, b, 0.6).first, P(lower)}});
      edgeCrossings.push_back({Edge(a, b), arc});
    }
    record.separatedArcPaths = paths;
    record.arcPathPointTypes = record.offsetArcPathPointTypes = types;
    record.edgeArcPoints.assign(mesh().edges.size(), {});
    for (const auto& [edge, arc] : edgeCrossings) record.edgeArcPoints[edge].push_back({arc, 1});
    J = Loop(kBottom, {0, 1});
    K = Loop(kBottom, {2, 3});
    N = Loop(kE1, {4, 5});
  }

  /// The polygons of loop on mesh `onMesh` and basis loop `basis`.
  void Compute(const ReebLoop& onMesh, const ReebLoop& basis) {
    const VerticalLoopPieces pieces = cycles.Pieces(onMesh, basis);
    out = {PolygonOfPieces(pieces.loopOnMesh, record.separatedOffsetArcPaths).first,
           PolygonOfPieces(pieces.basisLoop, record.separatedArcPaths).first};
  }
  const Vector3& Self(int arc) const { return record.separatedArcPaths[arc].points[1]; }
  const Vector3& Obj(int arc) const { return record.separatedOffsetArcPaths[arc].points[1]; }

  ArcPathsOnMesh record;
  std::vector<std::pair<int, int>> edgeCrossings;
  ReebLoop J, K, N;
  struct {
    Polygon loopOnMesh, basisLoop;
  } out;
  NonOverlappingCycles cycles{mesh(), arcs, record};
};

TEST_F(BasisLoopPolygons, LoopsWithoutSharedNodesRunAlongTheirPaths) {
  Compute(N, K);
  // N climbs arc 4 from E1 and comes back down arc 5 on the offset paths;
  // K climbs arc 2 and descends arc 3 on the plain paths, with no detour.
  ExpectSamePoints(out.loopOnMesh.points, {P(kE1), Obj(4), P(kE3), Obj(5), P(kE1)});
  ExpectSamePoints(out.basisLoop.points, {P(kBottom), Self(2), P(kTop), Self(3), P(kBottom)});
}

TEST_F(BasisLoopPolygons, SharedNodesAreDetouredOffTheSurfaceToTheSideOfTheType) {
  for (const int pathType : {0, 1}) {
    SCOPED_TRACE(pathType);
    K.pathType = pathType;
    Compute(J, K);
    const std::vector<Vector3>& basis = out.basisLoop.points;
    ASSERT_TRUE(IsClosed(out.basisLoop));
    ASSERT_TRUE(IsClosed(out.loopOnMesh));
    double lowest = 2, highest = 0;
    for (const Vector3& p : basis) {
      EXPECT_GT(Norm(p - P(kTop)), 0.1);
      EXPECT_GT(Norm(p - P(kBottom)), 0.1);
      lowest = std::min(lowest, OctaNorm(p));
      highest = std::max(highest, OctaNorm(p));
    }
    // Outwards for type 0, inwards for type 1; the rest on the surface.
    if (pathType == 0) {
      EXPECT_NEAR(lowest, 1, 1e-6);
      EXPECT_GT(highest, 1.01);
    } else {
      EXPECT_LT(lowest, 0.99);
      EXPECT_NEAR(highest, 1, 1e-6);
    }
    EXPECT_GT(PolygonDistance(out.loopOnMesh, out.basisLoop), 0.01);
    // Both loops bound on the sphere: not linked.
    LinkNumberPairPolygon link;
    link.ComputeLinkNumberForTwoPolygons(out.loopOnMesh, out.basisLoop);
    EXPECT_EQ(link.linkNumber, 0);
  }
}

TEST_F(BasisLoopPolygons, ALoopWithItselfIsDetouredAtEveryNode) {
  Compute(J, J);
  ExpectSamePoints(out.loopOnMesh.points, {P(kBottom), Obj(0), P(kTop), Obj(1), P(kBottom)});
  const std::vector<Vector3>& basis = out.basisLoop.points;
  EXPECT_TRUE(IsClosed(out.basisLoop));
  for (const Vector3& p : basis) EXPECT_GT(std::min(Norm(p - P(kTop)), Norm(p - P(kBottom))), 0.1);
  for (const int arc : {0, 1})
    EXPECT_EQ(std::count_if(basis.begin(), basis.end(), [&](const Vector3& p) { return p == Self(arc); }), 1);
  EXPECT_GT(PolygonDistance(out.loopOnMesh, out.basisLoop), 0.01);
}

}  // namespace
}  // namespace loomik
