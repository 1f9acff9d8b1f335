#pragma once

// The shortening of the handle and tunnel loops: the rows of the inverse
// linking matrix combine the vertical and horizontal walks into g initial
// tunnel loops and g initial handle loops; passes of shortest-path searches
// from a growing set of base vertices then replace each group by the
// shortest candidate loops that span the same homology subspace, until the
// total lengths stop changing or no new base vertex turns up.

#include <ostream>
#include <set>
#include <vector>

#include "common/Console.h"
#include "common/EdgeLoop.h"
#include "mesh/Surface.h"
#include "shortening/Annotation.h"
#include "shortening/ShorteningInput.h"

namespace loomik {

/// How the shortening weighs the edges and how many searches run at once.
struct ShorteningOptions {
  /// Edge weights are Euclidean lengths times scaleRatio.
  float scaleRatio = 1;
  /// The vertices hole closing added: edges at them weigh as much as all
  /// edges together, so the loops keep off the closing cones where they can
  /// (the initial groups are then checked with the messages of such a run).
  std::set<int> extraVertices;
  /// Searches run at once; the loops do not depend on it.
  int threads = 1;
};

/// The shortened loops, written without their stems.
struct ShortenedLoops {
  std::vector<EdgeLoop> tunnelLoops;  ///< g loops
  std::vector<EdgeLoop> handleLoops;  ///< g loops
  /// True when the candidate pool filled every group in every pass; false
  /// when some group had to be completed from its own subspace, which
  /// happens mostly when the initial group spans a subspace few short loops
  /// lie in, as when the linking numbers were wrong: such loops are worth
  /// confirming.
  bool allFromPool = true;
};

/// Shortens the handle and tunnel loops. Prints the annotation timing,
/// "Time for shortening handle and tunnel loops : ", one "." per group and
/// pass, and the processor time of the passes. A group the candidate pool
/// cannot fill takes the shortest loops of its own homology subspace (see
/// SubspaceCandidates.h) instead of initial loops, so every loop is one
/// cycle. Throws FatalError: "TRIVIAL LOOPS" (status 6) when the surface has
/// no homology, status 6 when no single cycles complete a group, and the
/// errors of the annotation and of the checks of the initial groups.
ShortenedLoops ShortenHandleAndTunnelLoops(const Surface& mesh, const ShorteningInput& input,
                                           const ShorteningOptions& options, std::ostream& console = NullConsole());

/// The initial loops and the first base vertices.
struct CycleData {
  std::vector<EdgePath> handleWalks;  ///< g handle-side walks
  std::vector<EdgePath> tunnelWalks;  ///< g tunnel-side walks
  std::vector<int> baseVertices;         ///< both members of every critical pair, in order
};

/// Builds tunnel-side walk i from row i of invLinkNumbersMatrix when vertical
/// loop i has type 1, else from row i + g; handle-side walk j from the other
/// of its two rows. A row entry (column, value) appends the walk of loop
/// `column` |value| times (signs are dropped). Throws FatalError (status 6)
/// when the input does not describe g loops of the mesh consistently.
CycleData LoadCycleData(const ShorteningInput& input, const Surface& mesh);

/// Sum of edgeWeights over the edges of every loop of a group, in float, loop
/// by loop: every occurrence counts in a walk, every edge once in a set.
float BasisWeight(const std::vector<float>& edgeWeights, const std::vector<EdgePath>& basis);
float BasisWeight(const std::vector<float>& edgeWeights, const std::vector<EdgeLoop>& basis);

/// The loop without its stems: repeatedly drops the edges at vertices that
/// only one edge of the loop reaches. A loop closed by a non-tree edge keeps
/// the path its two tree paths share, from the base vertex to where they
/// meet; without it the loop is the closed cycle it stands for.
EdgeLoop RemoveLoopStem(const EdgeLoop& loop, const Surface& mesh);

}  // namespace loomik
