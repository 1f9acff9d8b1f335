// Streaming construction of the Reeb graph.

#include "reeb/ReebGraphBuilder.h"

#include <iostream>
#include <string>
#include <utility>

#include "common/FatalError.h"

namespace loomik {
namespace {

[[noreturn]] void BadInputs(const std::string& what) {
  throw FatalError({"ERROR: Reeb graph inputs: " + what}, kExitInternal);
}

const _SimpleMesh& CheckedMesh(const trovReebGraph& graph) {
  if (graph.meshData == nullptr) BadInputs("no mesh assigned");
  return *graph.meshData;
}

/// The graph's heights, after checking that there is one per mesh vertex.
const double* CheckedHeights(const trovReebGraph& graph) {
  const _SimpleMesh& mesh = CheckedMesh(graph);
  if (graph.MeshVertexScalarValue == nullptr) BadInputs("no heights assigned");
  if (graph.MeshVertexScalarValue->size() != mesh.vecVertex.size())
    BadInputs(std::to_string(graph.MeshVertexScalarValue->size()) + " heights for " +
              std::to_string(mesh.vecVertex.size()) + " vertices");
  if (graph.nMeshEdgeNum != int(mesh.vecEdge.size()))
    BadInputs("room for " + std::to_string(graph.nMeshEdgeNum) + " edges, the mesh has " +
              std::to_string(mesh.vecEdge.size()));
  return graph.MeshVertexScalarValue->data();
}

/// A triangle with a repeated vertex has an edge from a vertex to itself; its
/// path would be glued to itself without end.
void RejectRepeatedVertices(const _SimpleMesh& mesh) {
  for (std::size_t t = 0; t < mesh.vecTriangle.size(); ++t) {
    const _SimpleMeshTriangle& tri = mesh.vecTriangle[t];
    if (tri.v0 == tri.v1 || tri.v1 == tri.v2 || tri.v0 == tri.v2)
      throw FatalError({"ERROR: invalid mesh: triangle " + std::to_string(t) + " uses vertex " +
                            std::to_string(tri.v1) + " twice"},
                       kExitBadMesh);
  }
}

}  // namespace

void trovReebGraph::ComputeReebGraph() {
  std::cout << "Time for computing Reeb graph :" << std::endl;
  ReebGraphBuilder builder(*this);
  const int triangleCount = int(meshData->vecTriangle.size());
  for (int t = 0; t < triangleCount; ++t) builder.AddTriangle(t);
  builder.Finish();
}

ReebGraphBuilder::ReebGraphBuilder(trovReebGraph& graph)
    : graph_(graph), mesh_(CheckedMesh(graph)), height_(CheckedHeights(graph)) {
  RejectRepeatedVertices(mesh_);
  AddedTriangle.assign(mesh_.vecTriangle.size(), false);
  pVecAuxMeshEdge.assign(mesh_.vecEdge.size(), auxMeshEdge{});
  InitReebNodes(int(mesh_.vecVertex.size()));
  graph_.pListReebArc.clear();
  // Closed meshes end with about one arc per vertex, and create about three.
  graph_.pListReebArc.reserve(mesh_.vecEdge.size());
  arcPositions_.reserve(mesh_.vecEdge.size());
}

void ReebGraphBuilder::InitReebNodes(int nTotSize) {
  graph_.pVecReebNode.assign(std::size_t(nTotSize), trovReebNode{});
  for (int j = 0; j < nTotSize; ++j) graph_.pVecReebNode[j].nVertexId = j;
}

void ReebGraphBuilder::AddTriangle(int t) {
  // The bit goes first: an edge whose last triangle is t is complete inside
  // AddMeshTriangle.
  AddedTriangle[t] = true;
  const _SimpleMeshTriangle& tri = mesh_.vecTriangle[t];
  AddMeshTriangle(tri.v0, height_[tri.v0], tri.v1, height_[tri.v1], tri.v2, height_[tri.v2], tri.e01,
                  tri.e12, tri.e02);
}

void ReebGraphBuilder::AddMeshTriangle(int v0, double f0, int v1, double f1, int v2, double f2,
                                       int e01, int e12, int e02) {
  // Sort into the height order, keeping each edge on its pair of vertices.
  auto above = [](int a, double fa, int b, double fb) { return fa > fb || (fa == fb && b < a); };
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

  if (!pVecAuxMeshEdge[e01].HasPath()) CreateArc(v0, v1, e01);
  if (!pVecAuxMeshEdge[e12].HasPath()) CreateArc(v1, v2, e12);
  if (!pVecAuxMeshEdge[e02].HasPath()) CreateArc(v0, v2, e02);

  MergePaths(e02, e12, e01);

  for (int e : {e01, e12, e02})
    if (IsEdgeComplete(e)) DeleteArcListNodeForEdge(e);
}

bool ReebGraphBuilder::IsEdgeComplete(int e) const {
  // An edge of an open or damaged mesh may lack a second triangle; its path
  // then stays until the builder goes away.
  const _SimpleMeshEdge& edge = mesh_.vecEdge[e];
  return edge.AdjTri[0] >= 0 && edge.AdjTri[1] >= 0 && AddedTriangle[edge.AdjTri[0]] &&
         AddedTriangle[edge.AdjTri[1]];
}

void ReebGraphBuilder::CreateArc(int N0, int N1, int eId) {
  std::vector<trovReebArc>& arcs = graph_.pListReebArc;
  const int a = int(arcs.size());
  trovReebArc arc;
  arc.nNodeId0 = N0;
  arc.nNodeId1 = N1;
  arcs.push_back(arc);
  arcPositions_.emplace_back();

  const int p = NewPosition(eId, a, kNoIndex);
  ListPushBack(arcPositions_[a], positions_, &trovArcListNode::link, p);
  pVecAuxMeshEdge[eId].ptrReebArcId = a;
  pVecAuxMeshEdge[eId].ptrPos = p;

  ListPushBack(graph_.pVecReebNode[N0].ptrArcUpId, arcs, &trovReebArc::upLink, a);
  ListPushBack(graph_.pVecReebNode[N1].ptrArcDownId, arcs, &trovReebArc::downLink, a);
}

void ReebGraphBuilder::MergePaths(int e0, int e1, int e2) {
  // The long edge e0 runs from N2 down to N0: its upper part is glued to e1
  // (N2 to N1), and the walk goes on from where it stopped with e2 (N1 to N0).
  int a0 = pVecAuxMeshEdge[e0].ptrReebArcId;
  int t0 = pVecAuxMeshEdge[e0].ptrPos;
  GlueByMergeSorting(a0, t0, pVecAuxMeshEdge[e1].ptrReebArcId, pVecAuxMeshEdge[e1].ptrPos);
  GlueByMergeSorting(a0, t0, pVecAuxMeshEdge[e2].ptrReebArcId, pVecAuxMeshEdge[e2].ptrPos);
}

void ReebGraphBuilder::GlueByMergeSorting(int& a0_in, int& travE0, int a1, int travE1) {
  int a0 = a0_in, t0 = travE0, t1 = travE1;
  if (a0 == kNoIndex || a1 == kNoIndex) return;
  const std::vector<trovReebArc>& arcs = graph_.pListReebArc;
  // Both walks start at the same node and always stand on arcs with the same
  // upper end, which moves down at every step.
  do {
    if (a0 == a1) {
      Advance(a0, t0);
      Advance(a1, t1);
      if (t1 == kNoIndex) break;
    } else if (arcs[a0].nNodeId0 == arcs[a1].nNodeId0) {
      MergeSameSpanArcs(a0, a1);
      Advance(a0, t0);
      Advance(a1, t1);
      if (t1 == kNoIndex) break;
    } else if (IsBelow(arcs[a0].nNodeId0, arcs[a1].nNodeId0)) {
      MergeArcs(a1, a0);
      Advance(a1, t1);
      t0 = positions_[t0].ptrNextPos;  // the new step below t0, still on a0
    } else {
      MergeArcs(a0, a1);
      Advance(a0, t0);
      t1 = positions_[t1].ptrNextPos;  // the new step below t1, still on a1
    }
  } while (a0 != kNoIndex && a1 != kNoIndex);
  a0_in = a0;
  travE0 = t0;
}

void ReebGraphBuilder::MergeSameSpanArcs(int a_keep, int a_gone) {
  // Both arcs join the same two nodes: a_gone's positions move to the front
  // of a_keep's list, then a_gone goes.
  IndexList& gone = arcPositions_[a_gone];
  const int first = gone.head, last = gone.tail;
  ListSpliceFront(arcPositions_[a_keep], gone, positions_, &trovArcListNode::link);
  for (int p = first; p != kNoIndex; p = (p == last) ? kNoIndex : positions_[p].link.next) {
    trovArcListNode& pos = positions_[p];
    pos.ptrReebArcId = a_keep;
    auxMeshEdge& head = pVecAuxMeshEdge[pos.nEdgeId];
    if (head.ptrReebArcId == a_gone) head.ptrReebArcId = a_keep;
  }
  DeleteArc(a_gone);
}

void ReebGraphBuilder::MergeArcs(int a_high, int a_low) {
  // Both arcs share their upper node and a_low reaches further down: cut a_low
  // at a_high's lower node, so that every path through a_low runs through
  // a_high and then through the shortened a_low.
  std::vector<trovReebArc>& arcs = graph_.pListReebArc;
  std::vector<trovReebNode>& nodes = graph_.pVecReebNode;
  const int cut = arcs[a_high].nNodeId0;
  ListRemove(nodes[arcs[a_low].nNodeId1].ptrArcDownId, arcs, &trovReebArc::downLink, a_low);
  ListPushBack(nodes[cut].ptrArcDownId, arcs, &trovReebArc::downLink, a_low);
  arcs[a_low].nNodeId1 = cut;

  IndexList& low = arcPositions_[a_low];
  const int first = low.head, last = low.tail;
  ListSpliceFront(arcPositions_[a_high], low, positions_, &trovArcListNode::link);
  for (int p = first; p != kNoIndex; p = (p == last) ? kNoIndex : positions_[p].link.next) {
    const int q = NewPosition(positions_[p].nEdgeId, a_low, positions_[p].ptrNextPos);
    trovArcListNode& pos = positions_[p];  // after NewPosition, which may grow the pool
    pos.ptrNextPos = q;
    pos.ptrReebArcId = a_high;
    ListPushBack(arcPositions_[a_low], positions_, &trovArcListNode::link, q);
    auxMeshEdge& head = pVecAuxMeshEdge[pos.nEdgeId];
    if (head.ptrReebArcId == a_low) head.ptrReebArcId = a_high;
  }
}

void ReebGraphBuilder::DeleteArc(int a_del) {
  std::vector<trovReebArc>& arcs = graph_.pListReebArc;
  std::vector<trovReebNode>& nodes = graph_.pVecReebNode;
  trovReebArc& arc = arcs[a_del];
  ListRemove(nodes[arc.nNodeId1].ptrArcDownId, arcs, &trovReebArc::downLink, a_del);
  ListRemove(nodes[arc.nNodeId0].ptrArcUpId, arcs, &trovReebArc::upLink, a_del);
  IndexList& list = arcPositions_[a_del];
  while (!list.empty()) {
    const int p = list.head;
    ListRemove(list, positions_, &trovArcListNode::link, p);
    FreePosition(p);
  }
  // The slot stays, marked dead, until Finish: arc indices keep creation order.
  arc.nNodeId0 = arc.nNodeId1 = kNoIndex;
}

void ReebGraphBuilder::DeleteArcListNodeForEdge(int eid) {
  for (int p = pVecAuxMeshEdge[eid].ptrPos; p != kNoIndex;) {
    const int next = positions_[p].ptrNextPos;
    ListRemove(arcPositions_[positions_[p].ptrReebArcId], positions_, &trovArcListNode::link, p);
    FreePosition(p);
    p = next;
  }
  // Cleared rather than left stale, so that no later triangle can follow it.
  pVecAuxMeshEdge[eid].SetAllNull();
}

int ReebGraphBuilder::NewPosition(int edge, int arc, int next) {
  int p = freePositions_;
  if (p != kNoIndex) {
    freePositions_ = positions_[p].link.next;
  } else {
    p = int(positions_.size());
    positions_.emplace_back();
  }
  trovArcListNode& pos = positions_[p];
  pos.nEdgeId = edge;
  pos.ptrReebArcId = arc;
  pos.ptrNextPos = next;
  pos.link = IndexLink{};
  ++positionCount_;
  return p;
}

void ReebGraphBuilder::FreePosition(int p) {
  trovArcListNode& pos = positions_[p];
  pos = trovArcListNode{};
  pos.link.next = freePositions_;
  freePositions_ = p;
  --positionCount_;
}

void ReebGraphBuilder::Finish() {
  std::vector<trovReebArc>& arcs = graph_.pListReebArc;
  std::vector<int> newIndex(arcs.size(), kNoIndex);
  int live = 0;
  for (std::size_t a = 0; a < arcs.size(); ++a)
    if (arcs[a].nNodeId0 != kNoIndex) newIndex[a] = live++;
  auto renumber = [&](int& a) {
    if (a != kNoIndex) a = newIndex[a];
  };
  for (std::size_t a = 0; a < arcs.size(); ++a) {
    if (newIndex[a] == kNoIndex) continue;
    trovReebArc arc = arcs[a];
    renumber(arc.upLink.prev);
    renumber(arc.upLink.next);
    renumber(arc.downLink.prev);
    renumber(arc.downLink.next);
    arcs[newIndex[a]] = arc;  // newIndex[a] <= a: slots below are already done
  }
  arcs.resize(std::size_t(live));
  arcs.shrink_to_fit();
  for (trovReebNode& node : graph_.pVecReebNode) {
    renumber(node.ptrArcUpId.head);
    renumber(node.ptrArcUpId.tail);
    renumber(node.ptrArcDownId.head);
    renumber(node.ptrArcDownId.tail);
  }
  // Paths still alive (edges of an open mesh) name arcs by their old index.
  for (trovArcListNode& pos : positions_) renumber(pos.ptrReebArcId);
  for (auxMeshEdge& head : pVecAuxMeshEdge) renumber(head.ptrReebArcId);
  std::vector<IndexList> lists(static_cast<std::size_t>(live));
  for (std::size_t a = 0; a < arcPositions_.size(); ++a)
    if (newIndex[a] != kNoIndex) lists[newIndex[a]] = arcPositions_[a];
  arcPositions_ = std::move(lists);
}

}  // namespace loomik
