#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "common/Console.h"
#include "mesh/MeshArrays.h"
#include "mesh/Surface.h"

namespace loomik {

/// Reads OFF text from `in` into arrays. `fileName` names the input in
/// messages; `sizeHint`, the size of the input in bytes when known (0
/// otherwise), bounds what the header's counts may reserve; enlargeFactor
/// scales the positions in the mesh model (a position it makes infinite is
/// refused). Reading stops at the first NUL byte, at the first line that
/// cannot be used (FatalError, status 5) and after the last announced face.
MeshArrays ReadOffArrays(std::istream& in, const std::string& fileName, std::size_t sizeHint, float enlargeFactor,
                         std::ostream& console = NullConsole());

}  // namespace loomik
