#include "linking/InverseLinkNumberMatrix.h"

#include <string>
#include <utility>

#include "common/FatalError.h"

namespace loomik {
namespace {

/// Value stored in `column` of `row`, or 0 when there is none.
int EntryInColumn(const SparseRow& row, int column) {
  for (const SparseRowEntry& entry : row) {
    if (entry.first == column) return entry.second;
    if (entry.first > column) break;
  }
  return 0;
}

/// Uses the first entry of row `pivotRow` to clear its column from every row
/// in [0, rowEnd) but the pivot row, applying each operation to `record` too.
void EliminateColumn(int pivotRow, int rowEnd, SparseRowMatrix& mat, SparseRowMatrix& record) {
  if (mat[pivotRow].empty())
    throw FatalError({"EMPTY PIVOT ROW IN LINKING MATRIX INVERSION",
                      "row " + std::to_string(pivotRow)},
                     kExitInternal);
  const auto [column, pivotValue] = mat[pivotRow].front();
  // Any other pivot leaves its column partly uncleared: the result would be
  // no inverse, handed on as if it were one.
  if (pivotValue != 1 && pivotValue != -1)
    throw FatalError({"PIVOT OTHER THAN 1 OR -1 IN LINKING MATRIX INVERSION",
                      "row " + std::to_string(pivotRow) + " value " + std::to_string(pivotValue)},
                     kExitInternal);
  for (int row = 0; row < rowEnd; ++row) {
    if (row == pivotRow) continue;
    const int value = EntryInColumn(mat[row], column);
    if (value == 0) continue;
    const int multiplier = -(pivotValue * value);
    AddRows(row, pivotRow, multiplier, mat);
    AddRows(row, pivotRow, multiplier, record);
  }
}

}  // namespace

InvertedLinkingMatrix InvertLinkingMatrix(int halfDim, SparseRowMatrix matrix) {
  const int dim = 2 * halfDim;
  if (halfDim < 0 || matrix.size() != std::size_t(dim))
    throw FatalError({"WRONG LINKING MATRIX SIZE FOR INVERSION",
                      "rows " + std::to_string(matrix.size()) + " for half dimension " +
                          std::to_string(halfDim)},
                     kExitInternal);

  InvertedLinkingMatrix result;
  result.reduced = std::move(matrix);
  result.inverse.assign(dim, SparseRow());
  for (int row = 0; row < dim; ++row) result.inverse[row].emplace_back(row, 1);

  for (int i = halfDim; i < dim; ++i) EliminateColumn(i, dim, result.reduced, result.inverse);
  for (int i = halfDim - 1; i >= 0; --i) EliminateColumn(i, halfDim, result.reduced, result.inverse);
  return result;
}

}  // namespace loomik
