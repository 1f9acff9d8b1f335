// Level sets of a simplified arc: the component of {h = L} that belongs to
// the arc, traced across the mesh from crossing edge to crossing edge.

#include <algorithm>
#include <ostream>
#include <vector>
#include <unordered_set>

#include "common/FatalError.h"
#include "mesh/MeshNavigation.h"
#include "reeb/LoopBasis.h"
#include "reeb/StraightTwins.h"

namespace loomik {
namespace {

/// Point where edge e meets height L, and its point type.
Vector3 CrossingPoint(const ReebGraph& graph, int e, double L, PointType& type, std::ostream& console) {
  const Surface& mesh = *graph.surface;
  const MeshEdge& edge = mesh.edges[e];
  const double ha = graph.Height(edge.v0), hb = graph.Height(edge.v1);
  const Vector3 pa = mesh.Position(edge.v0), pb = mesh.Position(edge.v1);
  if (ha == hb) {
    console << "equal edge height" << std::endl;
    type = {e, PointKind::kEdge};
    return (pa + pb) * 0.5;
  }
  if (L == ha)
    type = {edge.v0, PointKind::kVertex};
  else if (L == hb)
    type = {edge.v1, PointKind::kVertex};
  else
    type = {e, PointKind::kEdge};
  return pa + (pb - pa) * ((L - ha) / (hb - ha));
}

/// The queue and visited marks of the band search in LevelSetCrossingOnArc,
/// kept per thread: that search runs for many edges of every level set, and
/// a fresh hash set and queue each time cost more than the search itself.
/// A mark is the number of the search that set it, so a new search starts
/// with nothing visited without clearing the marks.
struct EdgeSearchScratch {
  std::vector<unsigned> marks;
  unsigned search = 0;
  std::vector<int> queue;

  /// The thread's scratch, set up for a new search over edgeCount edges.
  static EdgeSearchScratch& ForThread(std::size_t edgeCount) {
    thread_local EdgeSearchScratch scratch;
    if (scratch.marks.size() < edgeCount) scratch.marks.resize(edgeCount, 0);
    if (++scratch.search == 0) {  // the numbers wrapped round: forget every mark
      std::fill(scratch.marks.begin(), scratch.marks.end(), 0u);
      scratch.search = 1;
    }
    return scratch;
  }
  /// Marks edge e visited by this search; false when it already was.
  bool Visit(int e) {
    if (marks[e] == search) return false;
    marks[e] = search;
    return true;
  }
};

[[noreturn]] void NoEdgeCrossesTheLevel() {
  throw FatalError({"CAN not the edge cross the levelset value"}, kExitInternal);
}

}  // namespace

bool LevelSetCrossingOnArc(const ReebGraph& graph, const LoopBasis& basis, int targetLabel, int node0,
                           int node1, int edgeIndex, bool special) {
  const Surface& mesh = *graph.surface;
  const std::vector<int>& map = basis.vertexSimplifiedArc;
  const SimplifiedArc& arc = basis.simplifiedArcs[targetLabel - 1];
  const int low = arc.lowerNode, high = arc.upperNode;
  auto insideRange = [&](int x) { return graph.IsBelow(low, x) && graph.IsBelow(x, high); };

  const int a = mesh.edges[edgeIndex].v0, b = mesh.edges[edgeIndex].v1;
  if (map[a] == targetLabel || map[b] == targetLabel) return true;
  if (insideRange(a) || insideRange(b)) return false;

  if (map[a] == 0 && map[b] == 0) {
    const bool zeroBelow = graph.IsBelow(node0, node1);
    const int lo = zeroBelow ? node0 : node1, hi = zeroBelow ? node1 : node0;
    for (int reebArc : graph.UpArcs(lo)) {
      if (graph.arcs[reebArc].upperNode == hi) {
        if (basis.arcLabel[reebArc] >= 0) return basis.arcLabel[reebArc] == targetLabel;
        break;
      }
    }
  }

  // Walk the band of edges that span the whole height range of the arc until
  // a triangle shows a vertex strictly inside the range: its label decides.
  bool reachedLow = node0 == low || node1 == low;
  bool reachedHigh = node0 == high || node1 == high;
  EdgeSearchScratch& scratch = EdgeSearchScratch::ForThread(mesh.edges.size());
  std::vector<int>& queue = scratch.queue;
  queue.assign(1, edgeIndex);
  scratch.Visit(edgeIndex);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int f = queue[head];
    const MeshEdge& edge = mesh.edges[f];
    const bool v0Below = graph.IsBelow(edge.v0, edge.v1);
    const int lowEdgeNode = v0Below ? edge.v0 : edge.v1, highEdgeNode = v0Below ? edge.v1 : edge.v0;
    for (int t : edge.adjTriangles) {
      if (t < 0) continue;
      const int opp = mesh.OppositeVertex(t, f);
      if (special) {
        if (opp == high) {
          if (reachedLow) return true;
          reachedHigh = true;
        }
        if (opp == low) {
          if (reachedHigh) return true;
          reachedLow = true;
        }
      }
      if (insideRange(opp)) return map[opp] == targetLabel;
      const bool aboveHigh = opp == high || graph.IsBelow(high, opp);
      const int next = TriangleEdge(mesh, t, aboveHigh ? lowEdgeNode : highEdgeNode, opp);
      if (next >= 0 && scratch.Visit(next)) queue.push_back(next);
    }
  }
  return false;
}

void TraceLevelSetFromEdgeWithPointTypes(const ReebGraph& graph, const LoopBasis& basis, Polygon& polygon,
                                         std::vector<PointType>& pointTypes, int edgeIndex, double L, int levelSetIndex,
                                         int targetArcIdx, bool special, std::ostream& console,
                                         LevelSetCrossingAnswers* answers) {
  const Surface& mesh = *graph.surface;
  auto crosses = [&](int e) {
    const double h0 = graph.Height(mesh.edges[e].v0), h1 = graph.Height(mesh.edges[e].v1);
    return (h0 < L && L < h1) || (h1 < L && L < h0);
  };
  auto spansIndex = [&](int e) {  // flat walk: the edge's ends enclose levelSetIndex
    const int a = mesh.edges[e].v0, b = mesh.edges[e].v1;
    return (a <= levelSetIndex && levelSetIndex <= b) || (b <= levelSetIndex && levelSetIndex <= a);
  };

  const std::size_t first = polygon.points.size();
  PointType type;
  Vector3 point = CrossingPoint(graph, edgeIndex, L, type, console);
  polygon.points.push_back(point);
  pointTypes.push_back(type);

  const bool flat = graph.Height(mesh.edges[edgeIndex].v0) == graph.Height(mesh.edges[edgeIndex].v1);
  if (flat) console << "equal level height" << std::endl;

  const int terminationTriId = mesh.edges[edgeIndex].adjTriangles[0];
  int incidentTri = terminationTriId;
  int refEdge = edgeIndex;
  std::unordered_set<int> processedTriangles;
  for (std::size_t steps = 0;; ++steps) {
    processedTriangles.insert(incidentTri);
    const MeshTriangle& tri = mesh.triangles[incidentTri];
    int candidates[2];
    if (refEdge == tri.e01) {
      candidates[0] = tri.e12;
      candidates[1] = tri.e02;
    } else if (refEdge == tri.e02) {
      candidates[0] = tri.e01;
      candidates[1] = tri.e12;
    } else {
      candidates[0] = tri.e01;
      candidates[1] = tri.e02;
    }
    bool advanced = false;
    for (int c : candidates) {
      const int next = TriangleAcross(mesh, c, incidentTri);
      const bool open = next == terminationTriId || processedTriangles.count(next) == 0 ||
                        incidentTri == terminationTriId;
      if ((flat ? spansIndex(c) : crosses(c)) && open) {
        point = CrossingPoint(graph, c, L, type, console);
        refEdge = c;
        advanced = true;
        break;
      }
    }
    // Without a crossing edge ahead the walk steps back over the edge it came
    // by; unless that closes the loop it would go back and forth for ever
    // (the level passes through a vertex, or the mesh is not closed).
    const bool closesBack = TriangleAcross(mesh, refEdge, incidentTri) == terminationTriId;
    if ((!advanced && !closesBack) || steps > mesh.triangles.size())
      throw FatalError({"LEVEL SET WALK STUCK : no edge ahead crosses the level " + std::to_string(L),
                        "--- in triangle " + std::to_string(incidentTri)},
                       kExitInternal);
    if (!flat && !(answers ? answers->OnArc(graph, basis, targetArcIdx, refEdge, special)
                           : LevelSetCrossingOnArc(graph, basis, targetArcIdx, mesh.edges[refEdge].v0,
                                                   mesh.edges[refEdge].v1, refEdge, special)))
      console << "not level set edge" << std::endl;

    incidentTri = TriangleAcross(mesh, refEdge, incidentTri);
    if (incidentTri == terminationTriId) break;
    if (incidentTri < 0)
      throw FatalError({"LEVEL SET WALK STUCK : the level set runs off the mesh"}, kExitInternal);
    polygon.points.push_back(point);
    pointTypes.push_back(type);
  }
  polygon.points.push_back(polygon.points[first]);
  pointTypes.push_back(pointTypes[first]);
}

void CutLevelSetWithPointTypes(const ReebGraph& graph, const LoopBasis& basis, Polygon& polygon,
                               std::vector<PointType>& pointTypes, const SimplifiedArc& simplifiedArc, double L,
                               std::ostream& console, LevelSetCrossingAnswers* answers) {
  const Surface& mesh = *graph.surface;
  const std::vector<ReebNode>& nodes = graph.nodes;
  const std::vector<ReebArc>& arcs = graph.arcs;
  const std::vector<int>& map = basis.vertexSimplifiedArc;
  const int node0 = simplifiedArc.lowerNode, node1 = simplifiedArc.upperNode;
  const int low = nodes[node0].vertex;
  const int label = simplifiedArc.label;
  auto trace = [&](int edge, int levelSetIndex, bool special) {
    TraceLevelSetFromEdgeWithPointTypes(graph, basis, polygon, pointTypes, edge, L, levelSetIndex, label, special,
                                        console, answers);
  };

  // Of two straight twins, each has its own side of the lower vertex, and
  // every edge going up there crosses every level of the arc.
  const std::vector<int> twinSide = StraightTwinSideEdges(graph, basis, simplifiedArc);
  if (!twinSide.empty()) {
    trace(twinSide.front(), low, true);
    return;
  }

  // The arc may be a single mesh edge between its two critical vertices.
  int arcAsEdge = -1;
  for (int e : mesh.vertices[low].adjEdges) {
    if (OtherEnd(mesh.edges[e], low) == nodes[node1].vertex) {
      arcAsEdge = e;
      break;
    }
  }
  const bool straight = IsStraightArc(graph, basis, simplifiedArc);

  if (arcAsEdge >= 0) {
    if (straight) {
      trace(arcAsEdge, low, true);
      return;
    }
    if (LevelSetCrossingOnArc(graph, basis, label, node0, node1, arcAsEdge, false)) {
      trace(arcAsEdge, low, false);
      return;
    }
  }

  // Climb the arc's chain of Reeb arcs to the first node at or above L.
  int travArc = -1;
  for (int reebArc : graph.UpArcs(node0)) {
    if (basis.arcLabel[reebArc] == label) {
      travArc = reebArc;
      break;
    }
  }
  if (travArc < 0) NoEdgeCrossesTheLevel();
  // Every step climbs to a higher node: at most one step per node.
  for (std::size_t steps = 0; L > graph.Height(arcs[travArc].upperNode); ++steps) {
    const IndexList& up = nodes[arcs[travArc].upperNode].upArcs;
    if (up.empty() || steps > nodes.size()) NoEdgeCrossesTheLevel();
    travArc = up.head;
  }
  const int hv = nodes[arcs[travArc].upperNode].vertex;

  for (int e : mesh.vertices[hv].adjEdges) {
    const int o = OtherEnd(mesh.edges[e], hv);
    if (graph.Height(o) > L) continue;
    if (map[o] == label || map[hv] == label ||
        LevelSetCrossingOnArc(graph, basis, label, hv, o, e, straight)) {
      trace(e, hv, straight);
      return;
    }
  }
  NoEdgeCrossesTheLevel();
}

double LevelClearOfVertices(const std::vector<double>& sortedVertexHeights, double L) {
  const auto at = std::lower_bound(sortedVertexHeights.begin(), sortedVertexHeights.end(), L);
  if (at == sortedVertexHeights.end() || *at != L) return L;
  const auto above = std::upper_bound(at, sortedVertexHeights.end(), L);
  if (above == sortedVertexHeights.end()) return L;
  const double nudged = 0.5 * L + 0.5 * *above;
  return (nudged > L && nudged < *above) ? nudged : L;
}

void CutLevelSet(const ReebGraph& graph, const LoopBasis& basis, Polygon& polygon, const SimplifiedArc& simplifiedArc,
                 double levelSetValue, std::ostream& console, LevelSetCrossingAnswers* answers) {
  std::vector<PointType> types;
  CutLevelSetWithPointTypes(graph, basis, polygon, types, simplifiedArc, levelSetValue, console, answers);
}

bool LevelSetCrossingAnswers::OnArc(const ReebGraph& graph, const LoopBasis& basis, int targetLabel, int edgeIndex,
                                    bool special) {
  const std::uint64_t key =
      (std::uint64_t(unsigned(targetLabel)) << 33) | (std::uint64_t(unsigned(edgeIndex)) << 1) | (special ? 1 : 0);
  const auto [at, added] = answers_.try_emplace(key, false);
  if (added) {
    const MeshEdge& edge = graph.surface->edges[std::size_t(edgeIndex)];
    at->second = LevelSetCrossingOnArc(graph, basis, targetLabel, edge.v0, edge.v1, edgeIndex, special);
  }
  return at->second;
}

}  // namespace loomik
