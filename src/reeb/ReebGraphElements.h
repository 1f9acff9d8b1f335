#pragma once

// Records of the Reeb graph of the height function on a mesh and of its
// construction. Records are stored by value in vectors (the graph's nodes and
// arcs, the builder's positions and edge heads) and name each other by index.

#include <cstdint>
#include <vector>

#include "reeb/IndexList.h"

namespace loomik {

/// How a node of the Reeb graph meets its arcs.
enum CriticalType : std::int32_t {
  kMinimum = 0,       ///< one arc up, none down
  kUpFork = 1,    ///< one arc down, two up (splits going up)
  kDownFork = 2,  ///< two arcs down, one up (joins going up)
  kMaximum = 3,       ///< one arc down, none up
  kUnclassified = 4,       ///< not classified; regular nodes keep it
};

/// Node i of the Reeb graph stands for mesh vertex i.
struct ReebNode {
  int vertex = kNoIndex;   ///< the mesh vertex (= the node's index)
  IndexList downArcs;     ///< arcs whose upper end is this node, linked by ReebArc::downLink
  IndexList upArcs;       ///< arcs whose lower end is this node, linked by ReebArc::upLink
};

/// An arc of the Reeb graph from its lower end node to its upper end node.
struct ReebArc {
  int lowerNode = kNoIndex;  ///< lower end node
  int upperNode = kNoIndex;  ///< upper end node
  IndexLink upLink;         ///< neighbours in upArcs of the lower end
  IndexLink downLink;       ///< neighbours in downArcs of the upper end
};

/// A position: one step of a mesh edge's path through the graph under
/// construction. A path runs from its top arc down to its bottom arc.
struct PathPosition {
  int edge = kNoIndex;       ///< the mesh edge whose path this is
  int arc = kNoIndex;  ///< the arc at this step
  int next = kNoIndex;    ///< the step one arc lower; none at the bottom
  IndexLink link;               ///< neighbours among the positions of the same arc
};

/// Head of a mesh edge's path during construction.
struct EdgePathHead {
  int arc = kNoIndex;  ///< top arc of the path
  int top = kNoIndex;        ///< top position of the path

  /// Marks the edge as having no path.
  void SetAllNull() { *this = EdgePathHead{}; }
  /// True while the edge carries a path.
  bool HasPath() const { return top != kNoIndex; }
};

/// An arc of the simplified Reeb graph: a chain of Reeb arcs between two
/// critical nodes. Simplified arc k carries the label k + 1.
struct SimplifiedArc {
  int lowerNode = kNoIndex;  ///< lower critical node
  int upperNode = kNoIndex;  ///< upper critical node
  int label = 0;              ///< k + 1
};

/// A loop in the simplified Reeb graph.
struct ReebLoop {
  int pathType = 0;                  ///< vertical loop type, 0 or 1
  std::vector<int> nodes;     ///< Reeb nodes in order; the last repeats the first
  std::vector<int> arcs;  ///< arc t joins nodes[t] and nodes[t + 1]

  /// Empties both arrays.
  void Clear() {
    nodes.clear();
    arcs.clear();
  }
};

}  // namespace loomik
