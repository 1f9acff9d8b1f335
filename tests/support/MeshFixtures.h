#pragma once

// Meshes read into the mesh model for tests and benchmarks.

#include <string>
#include <vector>

#include "mesh/SimpleMesh.h"

namespace loomik::testing {

/// A mesh as the reader leaves it, with its normals and oriented triangles.
/// The mesh points into `normals`, so the struct is neither copied nor moved.
struct MeshData {
  MeshData() = default;
  MeshData(const MeshData&) = delete;
  MeshData& operator=(const MeshData&) = delete;

  _SimpleMesh mesh;
  std::vector<Vector3> normals;
  std::vector<int> orient;
};

/// Reads an OFF file with the program's scale factor (or the one given).
void ReadOffFile(const std::string& path, MeshData& out, float factor = 10000.0f);

/// Reads OFF text (written to a temporary file first).
void ReadOffText(const std::string& text, MeshData& out, float factor = 10000.0f);

/// Path of a mesh in examples/ or tests/meshes/, by file name.
std::string ExampleMesh(const std::string& name);
std::string TestMesh(const std::string& name);

/// Height of every vertex along direction d, as the driver computes it:
/// (x d.x + y d.y) + z d.z in double from the float coordinates.
std::vector<double> HeightsAlong(const _SimpleMesh& mesh, const Vector3& d);

}  // namespace loomik::testing
