#pragma once

// The candidate loops of the shortening, kept compactly: the sorted edge ids
// of all candidates one after another in a single array.

#include <cstddef>
#include <utility>
#include <vector>

#include "common/EdgeLoop.h"
#include "shortening/Annotation.h"

namespace loomik {

/// The candidate loops found so far, only ever appended to. Candidate i has
/// the distinct edge ids edges[start[i]] .. edges[start[i + 1]] (ascending),
/// its closing edge non_tree_edges[i] and its homology class
/// canonical_loops_annotation[i]; sorted_loops orders the candidates by
/// (length, index).
struct CandidatePool {
  std::vector<std::size_t> start{0};
  std::vector<int> edges;
  std::vector<int> non_tree_edges;
  std::vector<Annotation_Type> canonical_loops_annotation;
  SortedLoops sorted_loops;

  std::size_t size() const { return non_tree_edges.size(); }
  /// Candidate i as a set of edge ids.
  EdgeLoop Loop(std::size_t i) const { return EdgeLoop(edges.begin() + long(start[i]), edges.begin() + long(start[i + 1])); }
  /// Appends one candidate of the given length; `loopEdges` ascending and
  /// distinct.
  void Add(const std::vector<int>& loopEdges, int nonTreeEdge, Annotation_Type annotation, float length) {
    sorted_loops.emplace(length, int(size()));
    edges.insert(edges.end(), loopEdges.begin(), loopEdges.end());
    start.push_back(edges.size());
    non_tree_edges.push_back(nonTreeEdge);
    canonical_loops_annotation.push_back(std::move(annotation));
  }
};

}  // namespace loomik
