// The only translation unit that includes CGAL's file readers.

#include "mesh/PolygonSoup.h"

#include <CGAL/IO/OBJ.h>
#include <CGAL/IO/PLY.h>
#include <CGAL/IO/STL.h>
#include <CGAL/Simple_cartesian.h>

namespace loomik {
namespace {

// Coordinates are read as floats, the precision the mesh model keeps them in.
using Point = CGAL::Simple_cartesian<float>::Point_3;

std::array<float, 3> ToArray(const Point& p) { return {p.x(), p.y(), p.z()}; }

}  // namespace

std::optional<SoupFormat> SoupFormatOfExtension(const std::string& extension) {
  if (extension == ".obj") return SoupFormat::kObj;
  if (extension == ".ply") return SoupFormat::kPly;
  if (extension == ".stl") return SoupFormat::kStl;
  return std::nullopt;
}

bool ReadPolygonSoup(std::istream& in, SoupFormat format, PolygonSoup& soup) {
  std::vector<Point> points;
  bool ok = false;
  switch (format) {
    case SoupFormat::kObj: ok = CGAL::IO::read_OBJ(in, points, soup.polygons); break;
    case SoupFormat::kPly: ok = CGAL::IO::read_PLY(in, points, soup.polygons); break;
    case SoupFormat::kStl: ok = CGAL::IO::read_STL(in, points, soup.polygons); break;
  }
  if (!ok) return false;
  // Points are compared as floats, so the STL reader merges every corner
  // that lands on the same float position.
  soup.points.reserve(points.size());
  for (const Point& p : points) soup.points.push_back(ToArray(p));
  return true;
}

}  // namespace loomik
