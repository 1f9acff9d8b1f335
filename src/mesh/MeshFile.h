#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "common/Console.h"
#include "mesh/MeshArrays.h"
#include "mesh/Surface.h"

namespace loomik {

/// Opens a mesh file for reading and gives its size in bytes. Throws
/// FatalError (status 4) when the file cannot be opened or is not a regular
/// file (a directory, a device, a pipe).
std::ifstream OpenMeshFile(const std::string& fileName, std::size_t& size);

/// Reads a mesh file into arrays, choosing the reader by the file's
/// extension, in any letter case: .off by Loomik's OFF reader, .obj, .ply
/// and .stl (ASCII or binary) as polygon soups. Every format ends in the same
/// arrays (see MeshArraysBuilder). Prints "Reading input file <name>" first.
/// Throws FatalError: status 4 when the file cannot be opened, status 5 for
/// an unknown extension or a file its reader rejects.
MeshArrays ReadMeshFile(const std::string& fileName, float enlargeFactor, std::ostream& console = NullConsole());

}  // namespace loomik
