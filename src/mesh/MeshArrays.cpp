/*
 * Gathers a reader's vertices and polygons into plain arrays, and turns such arrays into an
 * indexed mesh by passing them through a MeshBuilder. Both steps rely on the same polygon check,
 * which has to accept a polygon before it is added. BuildMesh reports the first problem it meets
 * by throwing through RefuseMesh.
 */
#include "mesh/MeshArrays.h"

#include <cfloat>
#include <cmath>

#include "common/FatalError.h"
#include "mesh/MeshBuilder.h"

namespace loomik {

void RefuseMesh(const std::string& source, const std::string& what) {
  throw FatalError({"ERROR: invalid mesh in <" + source + ">: " + what}, kExitBadMesh, ErrorKind::kFinal);
}

std::string PolygonProblem(const long* ids, std::size_t n, long vertexCount) {
  if (n < 3) return "a face needs at least three vertex ids";
  for (std::size_t k = 0; k < n; ++k) {
    if (ids[k] < 0 || ids[k] >= vertexCount)
      return "face vertex id " + std::to_string(ids[k]) + " is outside 0 ... " + std::to_string(vertexCount - 1);
  }
  // Every fan triangle (v0, vi, vi+1) must have three distinct corners.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const long a = ids[0], b = ids[i], c = ids[i + 1];
    if (a == b || b == c || a == c) {
      // When v0 is not part of the repeat, b and c are the equal pair: corners 4, 7, 7 report
      // vertex 7.
      const long repeated = (a == b || a == c) ? a : b;
      return "a triangle repeats vertex " + std::to_string(repeated) + " (a triangle needs three distinct vertices)";
    }
  }
  return "";
}

void MeshArraysBuilder::Reserve(std::size_t vertices, std::size_t triangles) {
  arrays_.vertices.reserve(arrays_.vertices.size() + vertices);
  arrays_.triangles.reserve(arrays_.triangles.size() + triangles);
}

bool MeshArraysBuilder::AddVertex(float x, float y, float z) {
  // The scaled value is tested but the raw one stored, because MeshBuilder::AddVertex multiplies
  // by the factor itself and would otherwise scale twice.
  if (!std::isfinite(x * factor_) || !std::isfinite(y * factor_) || !std::isfinite(z * factor_)) return false;
  arrays_.vertices.push_back({x, y, z});
  return true;
}

void MeshArraysBuilder::AddPolygon(const long* ids, std::size_t n) {
  // Five corners give (v0, v1, v2), (v0, v2, v3) and (v0, v3, v4). The bound i + 1 < n also holds
  // up at n = 0, where an unsigned n - 1 would wrap.
  for (std::size_t i = 1; i + 1 < n; ++i) arrays_.triangles.push_back({int(ids[0]), int(ids[i]), int(ids[i + 1])});
}

void BuildMesh(const MeshArrays& arrays, const std::string& source, float enlargeFactor, Surface& mesh) {
  MeshBuilder builder(mesh, enlargeFactor);
  builder.Reserve(arrays.vertices.size(), arrays.triangles.size());
  // All vertices go in before the first triangle, since the builder checks corner ids against the
  // vertices it holds so far.
  for (std::size_t v = 0; v < arrays.vertices.size(); ++v) {
    const std::array<double, 3>& p = arrays.vertices[v];
    // A double beyond the float range has no float value: refused first.
    const bool fitsFloat = std::fabs(p[0]) <= FLT_MAX && std::fabs(p[1]) <= FLT_MAX && std::fabs(p[2]) <= FLT_MAX;
    // NaN fails the comparisons above as well, and the short circuit then skips the conversion to
    // float.
    if (!fitsFloat || !builder.AddVertex(float(p[0]), float(p[1]), float(p[2])))
      RefuseMesh(source, "a coordinate of vertex " + std::to_string(v) + " is not a finite number");
  }
  for (std::size_t t = 0; t < arrays.triangles.size(); ++t) {
    const std::array<int, 3>& tri = arrays.triangles[t];
    const long ids[3] = {tri[0], tri[1], tri[2]};
    const std::string problem = builder.PolygonProblem(ids, 3);
    if (!problem.empty()) RefuseMesh(source, "triangle " + std::to_string(t) + ": " + problem);
    builder.AddPolygon(ids, 3);
  }
  if (builder.TriangleCount() == 0) RefuseMesh(source, "no triangle was read");
  builder.Finish();
}

}  // namespace loomik
