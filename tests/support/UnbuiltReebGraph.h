#pragma once

// A Reeb graph given its inputs the way BuildReebGraph gives them, but not
// built, for the tests that build it step by step, fill nodes and arcs by
// hand, or spoil one input on purpose. Header only: the tests that use it
// link the Reeb graph library.

#include <utility>
#include <vector>

#include "mesh/Surface.h"
#include "mesh/Vector3.h"
#include "reeb/ReebGraph.h"

namespace loomik::testing {

/// A graph on surface (may be null for a graph that reads heights alone)
/// with one height per vertex measured along direction; nothing is built.
inline ReebGraph UnbuiltReebGraph(const Surface* surface, std::vector<double> heights,
                                  const Vector3& direction = Vector3()) {
  ReebGraph graph;
  graph.surface = surface;
  graph.edgeCount = surface ? int(surface->edges.size()) : 0;
  graph.vertexHeights = std::move(heights);
  graph.heightDirection = direction;
  return graph;
}

}  // namespace loomik::testing
