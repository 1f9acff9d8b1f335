#pragma once

// The candidate loops of the shortening, kept compactly: the sorted edge ids
// of all candidates one after another in a single array.

#include <cstddef>
#include <utility>
#include <vector>

#include "common/EdgeLoop.h"
#include "shortening/Annotation.h"

namespace loomik {

/// A run of equally long loops of one base vertex whose order a search
/// stopped at a radius could not tell: two or more of its classes are
/// independent of the base vertex's shorter loops, and the whole search
/// numbers classes by edges the stopped one did not see. The loops the base
/// vertex added stand as found until a group's choice could depend on the
/// run; then the base vertex's search is completed and its loops replaced.
struct UnsettledTie {
  int source;                            ///< the base vertex
  std::size_t first, count;              ///< the candidates the base vertex added
  float bound;                           ///< the length bound they were found with
  std::vector<Annotation> classes;  ///< the run's classes independent of its shorter loops
};

/// The candidate loops found so far, only ever appended to (or replaced in
/// place when a tie is settled). Candidate i has the distinct edge ids
/// edges[start[i]] .. edges[finish[i]] (ascending), its closing edge
/// nonTreeEdges[i] and its homology class classes[i];
/// byLength orders the candidates by (length, index). tieAt[i] is the
/// index in `ties` of the unsettled run that candidate i opens, else -1.
struct CandidatePool {
  std::vector<std::size_t> start, finish;
  std::vector<int> edges;
  std::vector<int> nonTreeEdges;
  std::vector<Annotation> classes;
  SortedLoops byLength;
  std::vector<int> tieAt;
  std::vector<UnsettledTie> ties;

  std::size_t size() const { return nonTreeEdges.size(); }
  /// Candidate i as a set of edge ids.
  EdgeLoop Loop(std::size_t i) const {
    return EdgeLoop(edges.begin() + long(start[i]), edges.begin() + long(finish[i]));
  }
  /// Appends one candidate of the given length; `loopEdges` ascending and
  /// distinct.
  void Add(const std::vector<int>& loopEdges, int nonTreeEdge, Annotation annotation, float length) {
    byLength.emplace(length, int(size()));
    start.push_back(edges.size());
    edges.insert(edges.end(), loopEdges.begin(), loopEdges.end());
    finish.push_back(edges.size());
    nonTreeEdges.push_back(nonTreeEdge);
    classes.push_back(std::move(annotation));
    tieAt.push_back(-1);
  }
  /// Replaces candidate i by another loop of the same length.
  void Replace(std::size_t i, const std::vector<int>& loopEdges, int nonTreeEdge, Annotation annotation) {
    start[i] = edges.size();
    edges.insert(edges.end(), loopEdges.begin(), loopEdges.end());
    finish[i] = edges.size();
    nonTreeEdges[i] = nonTreeEdge;
    classes[i] = std::move(annotation);
  }
};

}  // namespace loomik
