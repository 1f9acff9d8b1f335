#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "mesh/EdgeTable.h"
#include "mesh/Surface.h"

namespace loomik {

/// Builds the mesh model from vertices and polygons as a reader meets them,
/// whatever the file format: scaled float positions, triangles (a polygon of
/// n > 3 corners becomes the fan (v0, vi, vi+1)), edges in order of first
/// appearance, the triangles as given (the file's and the oriented list
/// alike) and one unit normal per triangle.
/// The reader checks each polygon with PolygonProblem before adding it and
/// reports the problem with its own notion of where the polygon stands.
class MeshBuilder {
 public:
  MeshBuilder(Surface& mesh, float enlargeFactor);

  /// Makes room for the announced numbers of vertices and triangles.
  void Reserve(std::size_t vertices, std::size_t triangles);

  /// Appends a vertex at the file position (x, y, z), scaled in float.
  /// Returns false (and adds nothing) when a scaled coordinate is not finite.
  bool AddVertex(float x, float y, float z);

  /// Why the polygon with these corner ids cannot be added ("" when it can):
  /// fewer than three corners, an id that is not a vertex id, or a triangle of
  /// its fan that repeats a vertex.
  std::string PolygonProblem(const long* ids, std::size_t n) const;

  /// Appends the fan of a polygon that PolygonProblem accepted.
  void AddPolygon(const long* ids, std::size_t n);

  /// Builds the vertex-edge incidence (each list in increasing edge id).
  /// Called once, after the last polygon.
  void Finish();

  std::size_t VertexCount() const { return mesh_.vertices.size(); }
  std::size_t TriangleCount() const { return mesh_.triangles.size(); }

 private:
  void AddTriangle(int a, int b, int c);

  Surface& mesh_;
  const float factor_;
  EdgeTable edgeMapping_;
};

}  // namespace loomik
