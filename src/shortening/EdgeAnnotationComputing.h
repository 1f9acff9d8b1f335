#pragma once

#include <vector>

#include "mesh/Surface.h"
#include "shortening/Annotation.h"
#include "shortening/CandidatePool.h"

namespace loomik {

/// What the choice of a group's loops tells the passes.
struct GroupChoice {
  bool fromPool = false;     ///< every loop came from the candidates
  float longestLength = 0;   ///< the largest candidate length taken (when fromPool)
  /// The unsettled tie of the pool (index in its `ties`) the choice stopped
  /// at because it could depend on it, else -1; the other fields then say
  /// nothing.
  int unsettledTie = -1;
};

/// The edge annotations of a mesh and the Z2 algebra on them: annotations of
/// loops, independence and span tests, the check of the initial handle and
/// tunnel groups, and the choice of the shortest candidate loops spanning
/// the same homology subspace as a group.
class EdgeAnnotations {
 public:
  /// res = the sum of the annotations of the edges of `cycle` (an edge
  /// listed twice cancels); true when it is zero.
  bool CheckZeroAnnotationsAndReturnAnnotation(const EdgePath& cycle, Annotation& res) const;

  /// True when the annotations are linearly dependent (an empty list is not).
  bool GaussianElimination(const std::vector<Annotation>& rows) const;

  /// Reduces annMatrix in place to echelon form by highest set position and
  /// fills lowestOnePos (per position: the row whose highest set position it
  /// is, or -1). True when a row reduces to zero; later rows then stay as
  /// they were.
  bool ReduceMatrix(std::vector<Annotation>& annMatrix, std::vector<int>& lowestOnePos) const;

  /// True when objVector lies in the span of a group reduced by ReduceMatrix.
  bool IndependenceCheck(const std::vector<Annotation>& bReducedVec, const std::vector<int>& lowestOnePtr,
                         const Annotation& objVector) const;

  /// res[i] = a[i] xor b[i] over the common length.
  void Add(const Annotation& a, const Annotation& b, Annotation& res) const;

  /// True when the annotation is zero.
  bool IsZeroAnnotation(const Annotation& a) const;

  /// Computes the annotations of both groups of loops into firstAnnotations and secondAnnotations
  /// (and their reduced forms with pivot tables) and checks that each group
  /// is independent and that no loop of one group lies in the span of the
  /// other. Returns false; throws FatalError when a check fails: a zero
  /// annotation (status 6), a dependent group or a loop in the other
  /// group's span (status 9).
  bool CheckTwoGroupVectorOrthogonality(const std::vector<EdgePath>& firstLoops, std::vector<Annotation>& firstAnnotations,
                                        std::vector<Annotation>& firstReduced, std::vector<int>& firstPivots,
                                        const std::vector<EdgePath>& secondLoops, std::vector<Annotation>& secondAnnotations,
                                        std::vector<Annotation>& secondReduced, std::vector<int>& secondPivots);

  /// The same checks without reduced outputs, with the messages of the
  /// run on a mesh whose holes were closed: a zero annotation ends with
  /// status 6 in the first group and 9 in the second.
  bool CheckTwoGroupVectorOrthogonality(const std::vector<EdgePath>& firstLoops, std::vector<Annotation>& firstAnnotations,
                                        const std::vector<EdgePath>& secondLoops, std::vector<Annotation>& secondAnnotations);

  /// Picks, in ascending (length, index) order of the pool, the
  /// candidates whose annotation lies in the span of the group (given
  /// reduced) and is independent of those picked before, until there are as
  /// many as groupLoops. Appends the picked loops to shortLoops and
  /// their non-tree edges to nonTreeEdges (emptied first). When the
  /// candidates run out, loops of the group itself complete the set (each
  /// as the edges its walk passes an odd number of times, so that it keeps
  /// the walk's class; non-tree edge -1). Says whether every loop came from
  /// the candidates, and then the largest length taken. Stops at an
  /// unsettled tie when one of its classes lies in the span of the group
  /// and outside that of the loops picked so far (the order of the run could
  /// then change the choice), and names it. Throws FatalError
  /// (status 9) when the result does not have as many loops as the group.
  GroupChoice ComputeShortestCanonicalLoops(const std::vector<EdgePath>& groupLoops,
                                            const std::vector<Annotation>& groupAnnotations,
                                            const std::vector<Annotation>& reducedGroup,
                                            const std::vector<int>& groupPivots, const CandidatePool& pool,
                                            std::vector<EdgeLoop>& shortLoops,
                                            std::vector<int>& nonTreeEdges) const;

  /// The same with the span of the group taken from its annotations.
  GroupChoice ComputeShortestCanonicalLoops(const std::vector<EdgePath>& groupLoops,
                                            const std::vector<Annotation>& groupAnnotations,
                                            const CandidatePool& pool, std::vector<EdgeLoop>& shortLoops,
                                            std::vector<int>& nonTreeEdges) const;

  std::vector<Annotation> perEdge;  ///< per mesh edge id
  int bitCount = 0;  ///< length of every annotation
};

}  // namespace loomik
