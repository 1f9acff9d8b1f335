#include "mesh/SolidSide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/FatalError.h"
#include "mesh/SurfaceComponents.h"

namespace loomik {
namespace {

/// A component whose enclosed volume is at most this fraction of its
/// bounding box's volume is taken for flat: its sides cannot be told apart.
constexpr double kLeastVolumeFraction = 1e-9;

/// The triangles rotated to start at their smallest vertex id (the cyclic
/// order, and so the orientation, kept).
std::vector<int> StartingAtSmallestId(const std::vector<int>& tris) {
  std::vector<int> result(tris.size());
  for (std::size_t c = 0; c + 2 < tris.size(); c += 3) {
    const int* t = &tris[c];
    const std::size_t k = std::size_t(std::min_element(t, t + 3) - t);
    for (std::size_t i = 0; i < 3; ++i) result[c + i] = t[(k + i) % 3];
  }
  return result;
}

/// Bounding box and six times the signed enclosed volume of one component.
struct ComponentShape {
  Vector3 low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              std::numeric_limits<double>::infinity()};
  Vector3 high = -low;
  double volume6 = 0;
  int lowestVertex = std::numeric_limits<int>::max();

  double BoxVolume() const { return (high[0] - low[0]) * (high[1] - low[1]) * (high[2] - low[2]); }
};

/// Shapes of the components, from triangles that start at their smallest id:
/// the volume of a reversed triangle is then the exact negative, so reversing
/// a component negates its volume exactly.
std::vector<ComponentShape> ComponentShapes(const Surface& mesh, const std::vector<int>& tris,
                                            const SurfaceComponents& components,
                                            const std::vector<int>& componentOfTriangle) {
  std::vector<ComponentShape> shapes(std::size_t(std::max(components.count, 0)));
  for (std::size_t v = 0; v < components.componentOfVertex.size(); ++v) {
    const int c = components.componentOfVertex[v];
    if (c < 0) continue;
    ComponentShape& shape = shapes[std::size_t(c)];
    const Vector3 p = mesh.Position(int(v));
    for (int i = 0; i < 3; ++i) {
      shape.low[i] = std::min(shape.low[i], p[i]);
      shape.high[i] = std::max(shape.high[i], p[i]);
    }
    shape.lowestVertex = std::min(shape.lowestVertex, int(v));
  }
  // Tetrahedra from the box's centre keep the terms small.
  for (std::size_t c = 0; c + 2 < tris.size(); c += 3) {
    ComponentShape& shape = shapes[std::size_t(componentOfTriangle[c / 3])];
    const Vector3 centre = 0.5 * (shape.low + shape.high);
    const Vector3 a = mesh.Position(tris[c]) - centre, b = mesh.Position(tris[c + 1]) - centre,
                  d = mesh.Position(tris[c + 2]) - centre;
    shape.volume6 += a * (b ^ d);
  }
  return shapes;
}

/// Per component, the number of other components that enclose it. Only a
/// component whose bounding box holds another's can enclose it, so only such
/// pairs are tested.
std::vector<int> EnclosingCounts(const Surface& mesh, const std::vector<int>& tris, const SurfaceComponents& components,
                                 const std::vector<int>& componentOfTriangle,
                                 const std::vector<ComponentShape>& shapes) {
  auto boxInside = [](const ComponentShape& a, const ComponentShape& b) {
    for (int i = 0; i < 3; ++i)
      if (a.low[i] < b.low[i] || a.high[i] > b.high[i]) return false;
    return true;
  };
  std::vector<std::pair<int, int>> pairs;  // (outer, inner)
  for (std::size_t a = 0; a < shapes.size(); ++a)
    for (std::size_t b = 0; b < shapes.size(); ++b)
      if (a != b && boxInside(shapes[b], shapes[a])) pairs.emplace_back(int(a), int(b));
  std::vector<int> counts(shapes.size(), 0);
  if (pairs.empty()) return counts;
  const std::vector<bool> encloses =
      Encloses(mesh, tris, components.componentOfVertex, componentOfTriangle, pairs);
  for (std::size_t k = 0; k < pairs.size(); ++k) counts[std::size_t(pairs[k].second)] += encloses[k];
  return counts;
}

}  // namespace

std::vector<int> TrianglesAwayFromSolid(const Surface& mesh, const std::string& fileName) {
  std::vector<int> result = StartingAtSmallestId(mesh.fileTriangles);
  const SurfaceComponents components = FindSurfaceComponents(mesh);
  std::vector<int> componentOfTriangle(result.size() / 3);
  for (std::size_t t = 0; t < componentOfTriangle.size(); ++t)
    componentOfTriangle[t] = components.componentOfVertex[std::size_t(result[3 * t])];

  const std::vector<ComponentShape> shapes = ComponentShapes(mesh, result, components, componentOfTriangle);
  for (std::size_t c = 0; c < shapes.size(); ++c) {
    const ComponentShape& shape = shapes[c];
    if (!(std::fabs(shape.volume6) > kLeastVolumeFraction * 6 * shape.BoxVolume()))
      throw FatalError({"ERROR: invalid mesh in <" + fileName + ">: component " + std::to_string(c + 1) + " of " +
                        std::to_string(shapes.size()) + " (the one of vertex " + std::to_string(shape.lowestVertex) +
                        ") encloses no volume: its inside cannot be told from its outside"},
                       kExitBadMesh, ErrorKind::kFinal);
  }

  const std::vector<int> enclosing = EnclosingCounts(mesh, result, components, componentOfTriangle, shapes);
  for (std::size_t t = 0; t < componentOfTriangle.size(); ++t) {
    const std::size_t c = std::size_t(componentOfTriangle[t]);
    // Faces point out of their component's enclosed volume when it is solid,
    // i.e. when an even number of other components enclose it.
    const bool pointsOut = shapes[c].volume6 > 0;
    if (pointsOut != (enclosing[c] % 2 == 0)) std::swap(result[3 * t + 1], result[3 * t + 2]);
  }
  return result;
}

}  // namespace loomik
