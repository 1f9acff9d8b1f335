// Streaming construction of the Reeb graph.

#include "reeb/ReebGraphBuilder.h"

#include <ostream>
#include <string>
#include <utility>

#include "common/FatalError.h"

namespace loomik {
namespace {

[[noreturn]] void BadInputs(const std::string& what) {
  throw FatalError({"ERROR: Reeb graph inputs: " + what}, kExitInternal);
}

const Surface& CheckedMesh(const ReebGraph& graph) {
  if (graph.surface == nullptr) BadInputs("no mesh assigned");
  return *graph.surface;
}

/// The graph's heights, after checking that there is one per mesh vertex.
const double* CheckedHeights(const ReebGraph& graph) {
  const Surface& mesh = CheckedMesh(graph);
  if (graph.vertexHeights.size() != mesh.vertices.size())
    BadInputs(std::to_string(graph.vertexHeights.size()) + " heights for " +
              std::to_string(mesh.vertices.size()) + " vertices");
  if (graph.edgeCount != int(mesh.edges.size()))
    BadInputs("room for " + std::to_string(graph.edgeCount) + " edges, the mesh has " +
              std::to_string(mesh.edges.size()));
  return graph.vertexHeights.data();
}

/// A triangle with a repeated vertex has an edge from a vertex to itself; its
/// path would be glued to itself without end.
void RejectRepeatedVertices(const Surface& mesh) {
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const MeshTriangle& tri = mesh.triangles[t];
    if (tri.v0 == tri.v1 || tri.v1 == tri.v2 || tri.v0 == tri.v2)
      throw FatalError({"ERROR: invalid mesh: triangle " + std::to_string(t) + " uses vertex " +
                            std::to_string(tri.v1) + " twice"},
                       kExitBadMesh, ErrorKind::kFinal);
  }
}

}  // namespace

void ReebGraph::ComputeReebGraph(std::ostream& console) {
  console << "Time for computing Reeb graph :" << std::endl;
  ReebGraphBuilder builder(*this);
  const int triangleCount = int(surface->triangles.size());
  for (int t = 0; t < triangleCount; ++t) builder.AddTriangle(t);
  builder.Finish();
}

ReebGraph BuildReebGraph(const Surface& surface, std::vector<double> heights, const Vector3& direction,
                         std::ostream& console) {
  ReebGraph graph;
  graph.surface = &surface;
  graph.edgeCount = int(surface.edges.size());
  graph.vertexHeights = std::move(heights);
  graph.heightDirection = direction;
  graph.ComputeReebGraph(console);
  return graph;
}

ReebGraphBuilder::ReebGraphBuilder(ReebGraph& graph, Mode mode)
    : graph_(graph),
      mesh_(CheckedMesh(graph)),
      height_(CheckedHeights(graph)),
      mode_(mode),
      interiors_(graph.vertexHeights) {
  RejectRepeatedVertices(mesh_);
  addedTriangles_.assign(mesh_.triangles.size(), false);
  edgeHeads_.assign(mesh_.edges.size(), EdgePathHead{});
  InitReebNodes(int(mesh_.vertices.size()));
  graph_.arcs.clear();
  // Every edge creates one arc when its first triangle comes.
  graph_.arcs.reserve(mesh_.edges.size());
  arcPositions_.reserve(mesh_.edges.size());
  arcInterior_.reserve(mesh_.edges.size());
  openEdges_.reserve(mesh_.vertices.size());
  for (const MeshVertex& v : mesh_.vertices) openEdges_.push_back(int(v.adjEdges.size()));
}

void ReebGraphBuilder::InitReebNodes(int nodeCount) {
  graph_.nodes.assign(std::size_t(nodeCount), ReebNode{});
  for (int j = 0; j < nodeCount; ++j) graph_.nodes[j].vertex = j;
}

void ReebGraphBuilder::AddTriangle(int t) {
  // The bit goes first: an edge whose last triangle is t is complete inside
  // AddMeshTriangle.
  addedTriangles_[t] = true;
  const MeshTriangle& tri = mesh_.triangles[t];
  AddMeshTriangle(tri.v0, height_[tri.v0], tri.v1, height_[tri.v1], tri.v2, height_[tri.v2], tri.e01,
                  tri.e12, tri.e02);
}

void ReebGraphBuilder::AddMeshTriangle(int v0, double f0, int v1, double f1, int v2, double f2,
                                       int e01, int e12, int e02) {
  // Sort into the height order, keeping each edge on its pair of vertices.
  auto above = [](int a, double fa, int b, double fb) { return loomik::IsBelow(b, fb, a, fa); };
  if (above(v1, f1, v2, f2)) {
    std::swap(v1, v2);
    std::swap(f1, f2);
    std::swap(e01, e02);
  }
  if (above(v0, f0, v1, f1)) {
    std::swap(v0, v1);
    std::swap(f0, f1);
    std::swap(e12, e02);
  }
  if (above(v1, f1, v2, f2)) {
    std::swap(v1, v2);
    std::swap(f1, f2);
    std::swap(e01, e02);
  }

  if (!edgeHeads_[e01].HasPath()) CreateArc(v0, v1, e01);
  if (!edgeHeads_[e12].HasPath()) CreateArc(v1, v2, e12);
  if (!edgeHeads_[e02].HasPath()) CreateArc(v0, v2, e02);

  MergePaths(e02, e12, e01);

  for (int e : {e01, e12, e02})
    if (IsEdgeComplete(e)) DeleteArcListNodeForEdge(e);

  ContractRegularNodes();
}

bool ReebGraphBuilder::IsEdgeComplete(int e) const {
  // An edge of an open or damaged mesh may lack a second triangle; its path
  // then stays until the builder goes away.
  const MeshEdge& edge = mesh_.edges[e];
  return edge.adjTriangles[0] >= 0 && edge.adjTriangles[1] >= 0 && addedTriangles_[edge.adjTriangles[0]] &&
         addedTriangles_[edge.adjTriangles[1]];
}

void ReebGraphBuilder::CreateArc(int lowerNode, int upperNode, int eId) {
  std::vector<ReebArc>& arcs = graph_.arcs;
  const int a = int(arcs.size());
  ReebArc arc;
  arc.lowerNode = lowerNode;
  arc.upperNode = upperNode;
  arcs.push_back(arc);
  arcPositions_.emplace_back();
  arcInterior_.push_back(kNoIndex);

  const int p = NewPosition(eId, a, kNoIndex);
  ListPushBack(arcPositions_[a], positions_, &PathPosition::link, p);
  edgeHeads_[eId].arc = a;
  edgeHeads_[eId].top = p;

  ListPushBack(graph_.nodes[lowerNode].upArcs, arcs, &ReebArc::upLink, a);
  ListPushBack(graph_.nodes[upperNode].downArcs, arcs, &ReebArc::downLink, a);
}

void ReebGraphBuilder::MergePaths(int e0, int e1, int e2) {
  // The long edge e0 runs from N2 down to N0: its upper part is glued to e1
  // (N2 to N1), and the walk goes on from where it stopped with e2 (N1 to N0).
  int a0 = edgeHeads_[e0].arc;
  int t0 = edgeHeads_[e0].top;
  GlueByMergeSorting(a0, t0, edgeHeads_[e1].arc, edgeHeads_[e1].top);
  GlueByMergeSorting(a0, t0, edgeHeads_[e2].arc, edgeHeads_[e2].top);
}

void ReebGraphBuilder::GlueByMergeSorting(int& arc0, int& travE0, int a1, int travE1) {
  int a0 = arc0, t0 = travE0, t1 = travE1;
  if (a0 == kNoIndex || a1 == kNoIndex) return;
  const std::vector<ReebArc>& arcs = graph_.arcs;
  // Both walks start at the same node and always stand on arcs with the same
  // upper end, which moves down at every step; every step moves at least one
  // walk on by a position, so a step count beyond all positions means a
  // broken list.
  const std::size_t maxSteps = 2 * positions_.size() + 2;
  std::size_t steps = 0;
  do {
    if (++steps > maxSteps) throw FatalError({"REEB ARC GLUING DOES NOT END"}, kExitInternal);
    if (a0 == a1) {
      Advance(a0, t0);
      Advance(a1, t1);
      if (t1 == kNoIndex) break;
    } else if (arcs[a0].lowerNode == arcs[a1].lowerNode) {
      MergeSameSpanArcs(a0, a1);
      Advance(a0, t0);
      Advance(a1, t1);
      if (t1 == kNoIndex) break;
    } else if (IsBelow(arcs[a0].lowerNode, arcs[a1].lowerNode)) {
      MergeArcs(a1, a0);
      Advance(a1, t1);
      t0 = positions_[t0].next;  // the new step below t0, still on a0
    } else {
      MergeArcs(a0, a1);
      Advance(a0, t0);
      t1 = positions_[t1].next;  // the new step below t1, still on a1
    }
  } while (a0 != kNoIndex && a1 != kNoIndex);
  arc0 = a0;
  travE0 = t0;
}

void ReebGraphBuilder::MergeSameSpanArcs(int keptArc, int goneArc) {
  // Both arcs join the same two nodes: goneArc's positions move to the front
  // of keptArc's list, then goneArc goes.
  IndexList& gone = arcPositions_[goneArc];
  const int first = gone.head, last = gone.tail;
  ListSpliceFront(arcPositions_[keptArc], gone, positions_, &PathPosition::link);
  for (int p = first; p != kNoIndex; p = (p == last) ? kNoIndex : positions_[p].link.next) {
    PathPosition& pos = positions_[p];
    pos.arc = keptArc;
    EdgePathHead& head = edgeHeads_[pos.edge];
    if (head.arc == goneArc) head.arc = keptArc;
  }
  arcInterior_[keptArc] = interiors_.Unite(arcInterior_[keptArc], arcInterior_[goneArc]);
  arcInterior_[goneArc] = kNoIndex;
  Recheck(graph_.arcs[goneArc].lowerNode);
  Recheck(graph_.arcs[goneArc].upperNode);
  DeleteArc(goneArc);
}

void ReebGraphBuilder::MergeArcs(int highArc, int lowArc) {
  // Both arcs share their upper node and lowArc reaches further down: cut lowArc
  // at highArc's lower node, so that every path through lowArc runs through
  // highArc and then through the shortened lowArc.
  std::vector<ReebArc>& arcs = graph_.arcs;
  std::vector<ReebNode>& nodes = graph_.nodes;
  const int cut = arcs[highArc].lowerNode;
  Recheck(arcs[lowArc].upperNode);
  ListRemove(nodes[arcs[lowArc].upperNode].downArcs, arcs, &ReebArc::downLink, lowArc);
  ListPushBack(nodes[cut].downArcs, arcs, &ReebArc::downLink, lowArc);
  arcs[lowArc].upperNode = cut;

  IndexList& low = arcPositions_[lowArc];
  const int first = low.head, last = low.tail;
  ListSpliceFront(arcPositions_[highArc], low, positions_, &PathPosition::link);
  for (int p = first; p != kNoIndex; p = (p == last) ? kNoIndex : positions_[p].link.next) {
    const int q = NewPosition(positions_[p].edge, lowArc, positions_[p].next);
    PathPosition& pos = positions_[p];  // after NewPosition, which may grow the pool
    pos.next = q;
    pos.arc = highArc;
    ListPushBack(arcPositions_[lowArc], positions_, &PathPosition::link, q);
    EdgePathHead& head = edgeHeads_[pos.edge];
    if (head.arc == lowArc) head.arc = highArc;
  }
  // The interior vertices of lowArc above the cut now lie on highArc.
  const auto [below, above] = interiors_.Split(arcInterior_[lowArc], cut);
  arcInterior_[lowArc] = below;
  arcInterior_[highArc] = interiors_.Unite(arcInterior_[highArc], above);
}

void ReebGraphBuilder::DeleteArc(int arcIndex) {
  std::vector<ReebArc>& arcs = graph_.arcs;
  std::vector<ReebNode>& nodes = graph_.nodes;
  ReebArc& arc = arcs[arcIndex];
  ListRemove(nodes[arc.upperNode].downArcs, arcs, &ReebArc::downLink, arcIndex);
  ListRemove(nodes[arc.lowerNode].upArcs, arcs, &ReebArc::upLink, arcIndex);
  IndexList& list = arcPositions_[arcIndex];
  while (!list.empty()) {
    const int p = list.head;
    ListRemove(list, positions_, &PathPosition::link, p);
    FreePosition(p);
  }
  // The slot stays, marked dead, until Finish: arc indices keep creation order.
  arc.lowerNode = arc.upperNode = kNoIndex;
}

void ReebGraphBuilder::DeleteArcListNodeForEdge(int eid) {
  if (!edgeHeads_[eid].HasPath()) return;
  const MeshEdge& edge = mesh_.edges[eid];
  for (int v : {edge.v0, edge.v1}) {
    --openEdges_[v];
    Recheck(v);
  }
  for (int p = edgeHeads_[eid].top; p != kNoIndex;) {
    const int next = positions_[p].next;
    ListRemove(arcPositions_[positions_[p].arc], positions_, &PathPosition::link, p);
    FreePosition(p);
    p = next;
  }
  // Cleared rather than left stale, so that no later triangle can follow it.
  edgeHeads_[eid].SetAllNull();
}

int ReebGraphBuilder::NewPosition(int edge, int arc, int next) {
  int p = freePositions_;
  if (p != kNoIndex) {
    freePositions_ = positions_[p].link.next;
  } else {
    p = int(positions_.size());
    positions_.emplace_back();
  }
  PathPosition& pos = positions_[p];
  pos.edge = edge;
  pos.arc = arc;
  pos.next = next;
  pos.link = IndexLink{};
  ++positionCount_;
  return p;
}

void ReebGraphBuilder::FreePosition(int p) {
  PathPosition& pos = positions_[p];
  pos = PathPosition{};
  pos.link.next = freePositions_;
  freePositions_ = p;
  --positionCount_;
}

void ReebGraphBuilder::ContractRegularNodes() {
  if (mode_ == Mode::kContractRegularNodes) {
    for (int v : recheck_) {
      const ReebNode& node = graph_.nodes[v];
      if (node.upArcs.size == 1 && node.downArcs.size == 1) ContractNode(v);
    }
  }
  recheck_.clear();
}

void ReebGraphBuilder::ContractNode(int v) {
  std::vector<ReebArc>& arcs = graph_.arcs;
  std::vector<ReebNode>& nodes = graph_.nodes;
  const int up = nodes[v].upArcs.head, down = nodes[v].downArcs.head;
  const int below = arcs[down].lowerNode;
  // No path ends at v any more: every path through the arc above v goes on
  // through the arc below it. Drop the lower step of each.
  IndexList& upList = arcPositions_[up];
  for (int p = upList.head; p != kNoIndex; p = positions_[p].link.next) {
    const int q = positions_[p].next;
    positions_[p].next = positions_[q].next;
    ListRemove(arcPositions_[down], positions_, &PathPosition::link, q);
    FreePosition(q);
  }
  // The arc above v now starts where the arc below started, in its place.
  ListRemove(nodes[v].upArcs, arcs, &ReebArc::upLink, up);
  ListRemove(nodes[v].downArcs, arcs, &ReebArc::downLink, down);
  ListReplace(nodes[below].upArcs, arcs, &ReebArc::upLink, down, up);
  arcs[up].lowerNode = below;
  arcs[down].lowerNode = arcs[down].upperNode = kNoIndex;
  arcInterior_[up] = interiors_.Join(interiors_.Join(arcInterior_[down], interiors_.Singleton(v)),
                                     arcInterior_[up]);
  arcInterior_[down] = kNoIndex;
}

void ReebGraphBuilder::CheckNoPathLeft() const {
  // Only an edge still waiting for a triangle (of an open mesh, or of a
  // mesh streamed in part) may keep its path; once none does, every
  // position must be gone with the paths.
  bool pathLeft = false;
  for (int e = 0; e < int(edgeHeads_.size()); ++e) {
    if (!edgeHeads_[e].HasPath()) continue;
    if (IsEdgeComplete(e))
      throw FatalError({"ERROR: Reeb graph: complete edge " + std::to_string(e) + " still carries a path"},
                       kExitInternal);
    pathLeft = true;
  }
  if (!pathLeft && positionCount_ != 0)
    throw FatalError({"ERROR: Reeb graph: " + std::to_string(positionCount_) + " path positions left without a path"},
                     kExitInternal);
}

void ReebGraphBuilder::Finish() {
  CheckNoPathLeft();
  const std::vector<ReebArc> old = std::move(graph_.arcs);
  std::vector<ReebArc>& arcs = graph_.arcs;
  arcs.clear();
  std::vector<ReebNode>& nodes = graph_.nodes;

  // Chains: arc a becomes the arcs firstArc[a] ... lastArc[a].
  std::vector<int> firstArc(old.size(), kNoIndex), lastArc(old.size(), kNoIndex);
  std::vector<int> chain;
  for (std::size_t a = 0; a < old.size(); ++a) {
    if (old[a].lowerNode == kNoIndex) continue;
    chain.assign(1, old[a].lowerNode);
    interiors_.AppendInOrder(arcInterior_[a], chain);
    chain.push_back(old[a].upperNode);
    firstArc[a] = int(arcs.size());
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
      ReebArc arc;
      arc.lowerNode = chain[k];
      arc.upperNode = chain[k + 1];
      arcs.push_back(arc);
    }
    lastArc[a] = int(arcs.size()) - 1;
  }
  arcs.shrink_to_fit();

  // Every node keeps the order of its lists, with each arc replaced by the
  // end of its chain; interior vertices get the chain arcs on either side.
  for (ReebNode& node : nodes) {
    const IndexList oldUp = node.upArcs, oldDown = node.downArcs;
    node.upArcs = node.downArcs = IndexList{};
    for (int a : IndexListRange<ReebArc>(oldUp, old, &ReebArc::upLink))
      ListPushBack(node.upArcs, arcs, &ReebArc::upLink, firstArc[a]);
    for (int a : IndexListRange<ReebArc>(oldDown, old, &ReebArc::downLink))
      ListPushBack(node.downArcs, arcs, &ReebArc::downLink, lastArc[a]);
  }
  for (std::size_t a = 0; a < old.size(); ++a) {
    if (firstArc[a] == kNoIndex) continue;
    for (int k = firstArc[a]; k < lastArc[a]; ++k) {
      const int v = arcs[k].upperNode;
      ListPushBack(nodes[v].downArcs, arcs, &ReebArc::downLink, k);
      ListPushBack(nodes[v].upArcs, arcs, &ReebArc::upLink, k + 1);
    }
  }
}

}  // namespace loomik
