#include "shortening/Tightening.h"

#include <algorithm>
#include <utility>

#include "shortening/AnnotationComputation.h"
#include "shortening/LoopClasses.h"
#include "shortening/MeshGraph.h"
#include "shortening/ShortCycles.h"
#include "shortening/SubspaceCandidates.h"
#include "shortening/Z2Algebra.h"

namespace loomik {
namespace {

/// Every vertex of the loops, each once, in ascending order.
std::vector<int> LoopVertices(const std::vector<EdgeLoop>& loops, const Surface& mesh) {
  std::set<int> vertices;
  for (const EdgeLoop& loop : loops)
    for (int e : loop) {
      vertices.insert(mesh.edges[std::size_t(e)].v0);
      vertices.insert(mesh.edges[std::size_t(e)].v1);
    }
  return {vertices.begin(), vertices.end()};
}

/// The vertices one edge away from `vertices`, not among them.
std::vector<int> Neighbours(const std::vector<int>& vertices, const Surface& mesh) {
  const std::set<int> inside(vertices.begin(), vertices.end());
  std::set<int> around;
  for (int v : vertices)
    for (int e : mesh.vertices[std::size_t(v)].adjEdges) {
      const MeshEdge& edge = mesh.edges[std::size_t(e)];
      const int other = edge.v0 == v ? edge.v1 : edge.v0;
      if (inside.count(other) == 0) around.insert(other);
    }
  return {around.begin(), around.end()};
}

/// Of the current loops and the candidates together, greedily by ascending
/// length the independent ones; the current loops come first among equally
/// long ones, so an unchanged group keeps its loops.
std::vector<EdgeLoop> ShortestBasis(std::vector<EdgeLoop> current, const GroupLoops& candidates, const Surface& mesh,
                                    const std::vector<float>& weights,
                                    const std::vector<Annotation_Type>& edgeAnnotations) {
  const std::size_t dimension = current.size();
  for (const EdgeLoop& loop : candidates.loops) current.push_back(RemoveLoopStem(loop, mesh));
  const std::vector<Annotation_Type> classes = LoopClasses(current, edgeAnnotations);
  std::vector<std::pair<float, std::size_t>> order;
  for (std::size_t i = 0; i < current.size(); ++i) order.emplace_back(BasisWeight(weights, {current[i]}), i);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<EdgeLoop> chosen;
  Z2EchelonBasis picked(classes.empty() ? 0 : classes.front().size());
  for (const auto& [length, i] : order) {
    if (chosen.size() == dimension) break;
    if (picked.Insert(classes[i])) chosen.push_back(std::move(current[i]));
  }
  return chosen;
}

/// Rings of vertices around the loops searched, at most, before a group
/// counts as tight.
constexpr int kRings = 3;

/// One group tightened: searches from the vertices of its loops, then from
/// those up to kRings edges away, one ring at a time, taking the shortest
/// basis each time; the rings start again around loops that got shorter.
std::vector<EdgeLoop> TightenGroup(const Surface& mesh, const std::vector<float>& weights,
                                   const std::vector<Annotation_Type>& edgeAnnotations, std::vector<EdgeLoop> loops) {
  if (loops.empty()) return loops;
  SubspaceCandidates candidates(mesh, weights, edgeAnnotations, LoopClasses(loops, edgeAnnotations));
  float length = BasisWeight(weights, loops);
  std::vector<int> near;  // the loops' vertices and the rings searched around them
  for (int ring = 0; ring <= kRings; ++ring) {
    if (ring == 0) {
      near = LoopVertices(loops, mesh);
    } else {
      const std::vector<int> next = Neighbours(near, mesh);
      near.insert(near.end(), next.begin(), next.end());
    }
    // A loop longer than every loop of the group never enters its shortest
    // basis, and its ends lie no farther from the source than its length.
    float longest = 0;
    for (const EdgeLoop& loop : loops) longest = std::max(longest, BasisWeight(weights, {loop}));
    candidates.SetSearchRadius(longest);
    candidates.Search(near);
    std::vector<EdgeLoop> next = ShortestBasis(loops, candidates.Shortest(), mesh, weights, edgeAnnotations);
    const float nextLength = BasisWeight(weights, next);
    if (nextLength < length) {
      loops = std::move(next);
      length = nextLength;
      ring = -1;
    }
  }
  return loops;
}

}  // namespace

TightLoops TightenLoops(const Surface& mesh, const std::set<int>& extraVertices, float fScaleRatio,
                        const std::vector<EdgeLoop>& handles, const std::vector<EdgeLoop>& tunnels) {
  std::vector<Annotation_Type> edgeAnnotations;
  ComputeAnnotation(mesh, edgeAnnotations);
  const std::vector<float> weights = extraVertices.empty() ? MeshEdgeWeights(mesh, fScaleRatio)
                                                           : MeshEdgeWeights(mesh, extraVertices, fScaleRatio);
  return {TightenGroup(mesh, weights, edgeAnnotations, handles), TightenGroup(mesh, weights, edgeAnnotations, tunnels)};
}

}  // namespace loomik
