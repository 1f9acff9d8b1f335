#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "mesh/Surface.h"

namespace loomik {

/// A mesh as plain arrays: vertex positions in the units of its source and
/// triangles as three vertex ids each, in the source's order and
/// orientation. What a file reader produces and what a run starts from.
struct MeshArrays {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<int, 3>> triangles;
};

/// The error of a mesh the model cannot take: "ERROR: invalid mesh in
/// <source>: <what>", status 5.
[[noreturn]] void RefuseMesh(const std::string& source, const std::string& what);

/// Why a polygon with these corner ids cannot be added to a mesh of
/// vertexCount vertices ("" when it can): fewer than three corners, an id that
/// is not a vertex id, or a triangle of its fan (v0, vi, vi+1) that repeats a
/// vertex.
std::string PolygonProblem(const long* ids, std::size_t n, long vertexCount);

/// Collects the vertices and polygons a file reader meets into MeshArrays:
/// positions as float (the precision the mesh model keeps), polygons of
/// n > 3 corners as the fan (v0, vi, vi+1). The reader checks each vertex and
/// polygon as it adds it and reports a problem with its own notion of where
/// it stands.
class MeshArraysBuilder {
 public:
  /// enlargeFactor: the factor the mesh model scales positions by, which
  /// must leave them finite.
  explicit MeshArraysBuilder(float enlargeFactor) : factor_(enlargeFactor) {}

  /// Makes room for the announced numbers of vertices and triangles.
  void Reserve(std::size_t vertices, std::size_t triangles);

  /// Appends a vertex; false (and adds nothing) when a scaled coordinate is
  /// not finite.
  bool AddVertex(float x, float y, float z);

  std::string PolygonProblem(const long* ids, std::size_t n) const {
    return loomik::PolygonProblem(ids, n, long(arrays_.vertices.size()));
  }

  /// Appends the fan of a polygon that PolygonProblem accepted.
  void AddPolygon(const long* ids, std::size_t n);

  std::size_t TriangleCount() const { return arrays_.triangles.size(); }

  MeshArrays Take() { return std::move(arrays_); }

 private:
  const float factor_;
  MeshArrays arrays_;
};

/// Builds the empty mesh model (see MeshBuilder) from arrays; `source` names
/// them in messages. Throws RefuseMesh's error for a position that is not a
/// finite float once scaled ("a coordinate of vertex 7 is not a finite
/// number"), an unusable triangle ("triangle 3: ...") and no triangle at all.
void BuildMesh(const MeshArrays& arrays, const std::string& source, float enlargeFactor, Surface& mesh);

}  // namespace loomik
