#pragma once

#include "common/SparseRowMatrix.h"
#include "linking/LinkNumberComputing.h"
#include "loops/LoopsOnMesh.h"
#include "reeb/LoopBasis.h"

namespace loomik {

/// What the linking stage hands on: the linking numbers of the 2g loops and
/// the integer inverse of their matrix. Rows and columns 0 … g-1 stand for
/// the vertical loops, g … 2g-1 for the horizontal loops.
struct LinkingMatrices {
  /// Linking numbers, 2g rows. The horizontal block is empty; the horizontal
  /// rows have entries in columns 0 … i only (row g+i), the vertical rows
  /// in columns g+j … 2g-1 of the horizontal columns (row j), with +-1 on
  /// both diagonals for a valid loop basis.
  SparseRowMatrix linkNumbersMatrix;
  /// The row operations E that reduce the matrix M to a signed permutation
  /// (E M = P), 2g rows: row r is the combination of the loops that links
  /// exactly one loop of the basis, with linking number +-1.
  SparseRowMatrix invLinkNumbersMatrix;
};

/// How LinkNumbersInFrame counts the crossings of the pairs drawn along
/// arc paths and level cycles; all give the same numbers.
enum class PairCounting {
  kCheapest,    ///< each pair whole until that has cost as much as reading every path, then along the
                ///< loops (pairs of vertical loops) or the paths
  kAlongLoops,  ///< pairs of vertical loops along their loops, the others along the paths, from the first pair on
  kAlongPaths,  ///< along the paths (SharedPathLinking) from the first pair on
  kWhole,       ///< every pair's polygons whole
};

/// The linking numbers of every pair of loops that can be linked (see
/// ForEachLinkedPolygonPair), non-zero ones stored, each row sorted by
/// column: seen along frame.direction, and for a pair where that projection
/// is degenerate along a direction searched for the pair alone. Throws
/// FatalError as the polygon builders do, and when no direction tried for a
/// pair is free of degeneracy.
SparseRowMatrix LinkNumbersInFrame(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                                   const ProjectionFrame& frame, std::ostream& console,
                                   PairCounting counting = PairCounting::kCheapest);

/// Computes the linking number of every pair of loops that can be linked
/// (see ForEachLinkedPolygonPair) in the projection GenericProjectionFrame
/// gives for the graph's height direction, stores the non-zero ones and
/// inverts the matrix with integer row operations. Warnings go to console.
/// Throws FatalError when a polygon cannot be built or the linking number of
/// a pair is undefined.
LinkingMatrices LinkNumberMatrixComputing(const ReebGraph& graph, const LoopBasis& basis, const ArcPathsOnMesh& paths,
                                          std::ostream& console);

}  // namespace loomik
