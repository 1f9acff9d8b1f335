// The initial handle and tunnel loops, combined from the vertical and
// horizontal walks by the rows of the inverse linking matrix, and the
// lengths of loop groups.

#include <string>

#include "common/FatalError.h"
#include "shortening/ShortCycles.h"

namespace loomik {
namespace {

[[noreturn]] void Inconsistent(const std::string& what) {
  throw FatalError({"ERROR: inconsistent loops for shortening: " + what}, kExitInternal);
}

/// Throws unless the input holds g walks of each kind over edges of the mesh,
/// a type per vertical loop, 2g rows over 2g columns, and critical pairs of
/// mesh vertices.
void CheckInput(const ShorteningInput& input, const Surface& mesh) {
  const std::size_t g = input.verticalLoopEdges.size();
  if (input.horizontalLoopEdges.size() != g)
    Inconsistent("unequal numbers of vertical and horizontal loops");
  if (input.pathType.size() != g) Inconsistent("no type for every vertical loop");
  if (input.invLinkNumbersMatrix.size() != 2 * g) Inconsistent("the inverse linking matrix does not have 2g rows");
  for (const SparseRow& row : input.invLinkNumbersMatrix)
    for (const SparseRowEntry& entry : row)
      if (entry.first < 0 || std::size_t(entry.first) >= 2 * g)
        Inconsistent("a column of the inverse linking matrix is out of range");
  for (const auto* walks : {&input.verticalLoopEdges, &input.horizontalLoopEdges})
    for (const EdgePath& walk : *walks)
      for (int e : walk)
        if (e < 0 || std::size_t(e) >= mesh.edges.size()) Inconsistent("a loop uses an edge that is not in the mesh");
  for (const auto& [a, b] : input.criticalPairing)
    if (a < 0 || b < 0 || std::size_t(std::max(a, b)) >= mesh.vertices.size())
      Inconsistent("a critical vertex is not in the mesh");
}

/// The walk of one row: every entry's walk, |value| times.
EdgePath CombineRow(const ShorteningInput& input, const SparseRow& row) {
  const std::size_t g = input.verticalLoopEdges.size();
  EdgePath walk;
  for (const auto& [column, value] : row) {
    const EdgePath& part = std::size_t(column) < g
                               ? input.verticalLoopEdges[std::size_t(column)]
                               : input.horizontalLoopEdges[std::size_t(column) - g];
    for (int m = value < 0 ? -value : value; m > 0; --m) walk.insert(walk.end(), part.begin(), part.end());
  }
  return walk;
}

template <class Loops>
float SumOfWeights(const std::vector<float>& edgeWeights, const Loops& basis) {
  float total = 0;
  for (const auto& loop : basis)
    for (int e : loop) total += edgeWeights[std::size_t(e)];
  return total;
}

}  // namespace

CycleData LoadCycleData(const ShorteningInput& input, const Surface& mesh) {
  CheckInput(input, mesh);
  CycleData data;
  for (const auto& [first, second] : input.criticalPairing) {
    data.baseVertices.push_back(first);
    data.baseVertices.push_back(second);
  }
  const std::size_t g = input.verticalLoopEdges.size();
  for (std::size_t i = 0; i < g; ++i) {
    const bool type = input.pathType[i] != 0;
    data.tunnelWalks.push_back(CombineRow(input, input.invLinkNumbersMatrix[type ? i : i + g]));
    data.handleWalks.push_back(CombineRow(input, input.invLinkNumbersMatrix[type ? i + g : i]));
  }
  return data;
}

float BasisWeight(const std::vector<float>& edgeWeights, const std::vector<EdgePath>& basis) {
  return SumOfWeights(edgeWeights, basis);
}

float BasisWeight(const std::vector<float>& edgeWeights, const std::vector<EdgeLoop>& basis) {
  return SumOfWeights(edgeWeights, basis);
}

}  // namespace loomik
