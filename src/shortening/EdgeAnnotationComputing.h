#pragma once

#include <optional>
#include <vector>

#include "shortening/Annotation.h"
#include "shortening/CandidatePool.h"

namespace loomik {

/// The Z2 homology annotation of every mesh edge.
struct EdgeAnnotations {
  std::vector<Annotation> perEdge;  ///< per mesh edge id
  int bitCount = 0;                 ///< length of every annotation

  /// The class of a walk: the sum of the annotations of its edges (an edge
  /// passed twice cancels), bitCount entries.
  Annotation ClassOf(const EdgePath& walk) const;
};

/// The echelon form of a group's classes (ReduceToEchelon) and its pivots.
struct ReducedGroup {
  std::vector<Annotation> rows;
  std::vector<int> pivots;
};

/// A group of initial loops (the handle or the tunnel loops) and the
/// homology subspace they span.
struct InitialGroup {
  std::vector<EdgePath> walks;       ///< the group's loops as walks
  std::vector<Annotation> classes;   ///< one class per walk
  /// On a mesh without closed holes the group check keeps the reduced
  /// form, and the span tests start from it; without it they reduce the
  /// classes themselves. Both give the same span.
  std::optional<ReducedGroup> reduced;
};

/// Whether hole closing added vertices to the mesh; the checks of the initial
/// groups then keep no reduced form and report with other messages.
enum class HoleClosing { kNone, kClosed };

/// Both groups of initial loops with their classes.
struct InitialGroups {
  InitialGroup first;   ///< the tunnel loops in a run
  InitialGroup second;  ///< the handle loops in a run
};

/// The classes of both groups of walks, checked: each group is independent
/// and no loop of one group lies in the span of the other. Throws FatalError
/// when a check fails: a zero class (status 6; on a mesh whose holes were
/// closed, status 9 in the second group), a dependent group or a loop in the
/// other group's span (status 9).
InitialGroups CheckedInitialGroups(const EdgeAnnotations& annotations, std::vector<EdgePath> first,
                                   std::vector<EdgePath> second, HoleClosing holes);

/// What the choice of a group's loops returns.
struct GroupChoice {
  std::vector<EdgeLoop> loops;    ///< as many as the group has
  std::vector<int> nonTreeEdges;  ///< the closing edge of each loop, -1 for a loop of the group itself
  bool fromPool = false;          ///< every loop came from the candidates
  float longestLength = 0;        ///< the largest candidate length taken (when fromPool)
  /// The unsettled tie of the pool (index in its `ties`) the choice stopped
  /// at because it could depend on it, else -1; the other fields then say
  /// nothing.
  int unsettledTie = -1;
};

/// Picks, in ascending (length, index) order of the pool, the candidates
/// whose class lies in the span of the group and is independent of those
/// picked before, until there are as many as the group has loops. When the
/// candidates run out, loops of the group itself complete the set (each as
/// the edges its walk passes an odd number of times, so that it keeps the
/// walk's class; non-tree edge -1). Stops at an unsettled tie when one of
/// its classes lies in the span of the group and outside that of the loops
/// picked so far (the order of the run could then change the choice), and
/// names it. Without `completeFromGroup`, a group the candidates do not
/// fill keeps only the candidates picked (for a caller that then looks
/// further; a group's own loops can be long to build). Throws FatalError
/// (status 9) when the result does not have as many loops as the group.
GroupChoice ShortestLoopsOfGroup(const InitialGroup& group, const CandidatePool& pool, int bitCount,
                                 bool completeFromGroup = true);

}  // namespace loomik
