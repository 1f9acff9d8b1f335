#pragma once

// Meshes read into the mesh model for tests and benchmarks.

#include <set>
#include <string>
#include <vector>

#include "common/Console.h"
#include "mesh/Surface.h"

namespace loomik {

/// Reads an OFF file into the empty surface as the program's reader does,
/// printing "Reading input file <name>" on console first.
void LoadMeshInOFFformat(Surface& mesh, const std::string& fileName, float enlargeFactor,
                         std::ostream& console = NullConsole());

/// Reads a mesh file of any format the program reads into the empty surface.
void LoadMeshFile(Surface& mesh, const std::string& fileName, float enlargeFactor,
                  std::ostream& console = NullConsole());

/// Reads a mesh file and builds the input surface as a run does (see
/// SurfaceFromArrays); returns the genus. Throws GenusZeroError's error for a
/// genus-0 surface.
int LoadData(Surface& mesh, const std::string& fileName, std::set<int>& extraVertices, int& fileTriangleCount,
             float enlargeFactor, std::ostream& console = NullConsole());

/// The first height direction of a run with this seed.
void RandomUniqueDirection(const Surface& mesh, Vector3& uniDirection, unsigned seed);

}  // namespace loomik

namespace loomik::testing {

/// A surface as the reader leaves it (oriented as in the file).
struct MeshData {
  Surface mesh;
};

/// Reads an OFF file with the program's scale factor (or the one given).
void ReadOffFile(const std::string& path, MeshData& out, float factor = 10000.0f);

/// Reads OFF text (written to a temporary file first).
void ReadOffText(const std::string& text, MeshData& out, float factor = 10000.0f);

/// Path of a mesh in examples/ or tests/meshes/, by file name.
std::string ExampleMesh(const std::string& name);
std::string TestMesh(const std::string& name);

}  // namespace loomik::testing
