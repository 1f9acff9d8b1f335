// The only translation unit that includes CGAL's file readers.

#include "mesh/PolygonSoup.h"

#include <CGAL/IO/OBJ.h>
#include <CGAL/IO/PLY.h>
#include <CGAL/IO/STL.h>
#include <CGAL/Simple_cartesian.h>

#include <iostream>
#include <mutex>
#include <sstream>

namespace loomik {
namespace {

// Coordinates are read as floats, the precision the mesh model keeps them
// in; PLY coordinates as doubles, since CGAL's PLY reader takes float and
// double properties only into a double point (a float one is exact there).
using Point = CGAL::Simple_cartesian<float>::Point_3;
using PlyPoint = CGAL::Simple_cartesian<double>::Point_3;

template <class P>
void AppendPoints(const std::vector<P>& points, PolygonSoup& soup) {
  soup.points.reserve(points.size());
  for (const P& p : points) soup.points.push_back({float(p.x()), float(p.y()), float(p.z())});
}

/// CGAL's readers report problems on std::cerr; Loomik reports them itself.
/// std::cerr belongs to the whole process: readers on several threads take
/// turns, so that each restores the buffer it found and none restores
/// another's silence. (Loomik itself writes nothing to std::cerr while a run
/// reads.)
class QuietStandardError {
 public:
  QuietStandardError() : lock_(Mutex()), saved_(std::cerr.rdbuf(nullptr)) {}
  ~QuietStandardError() { std::cerr.rdbuf(saved_); }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }

  std::lock_guard<std::mutex> lock_;
  std::streambuf* saved_;
};

/// Checks the parts of a PLY header that CGAL's reader trusts: a property
/// belongs to an element declared before it, every element has a property
/// (else its items are read from nothing, as many as announced), the vertex
/// element has x, y and z of a real type, and no element announces more items than the
/// input has bytes. Leaves the stream at its start.
bool PlyHeaderIsSound(std::istream& in) {
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  std::string line, word, element;
  int properties = 0, coordinates = 0;
  bool ended = false, sound = std::getline(in, line) && line.rfind("ply", 0) == 0;
  auto elementIsSound = [&] {
    return element.empty() || (properties > 0 && (coordinates == 3 || (element != "vertex" && element != "vertices")));
  };
  while (sound && !ended && std::getline(in, line)) {
    std::istringstream words(line);
    if (!(words >> word)) continue;
    if (word == "element" || word == "end_header") {
      sound = elementIsSound();
      ended = word == "end_header";
      // The count as digits only: a stream would read "-1" as a huge unsigned.
      std::string count;
      if (!ended)
        sound = sound && (words >> element >> count) && count.size() <= 18 &&
                count.find_first_not_of("0123456789") == std::string::npos && std::stoll(count) <= size;
      properties = coordinates = 0;
    } else if (word == "property") {
      std::string type, name;
      sound = !element.empty() && (words >> type >> name);
      ++properties;
      const bool real = type == "float" || type == "float32" || type == "double" || type == "float64";
      if (real && (name == "x" || name == "y" || name == "z")) ++coordinates;
    }
  }
  in.clear();
  in.seekg(0, std::ios::beg);
  return sound && ended;
}

}  // namespace

std::optional<SoupFormat> SoupFormatOfExtension(const std::string& extension) {
  if (extension == ".obj") return SoupFormat::kObj;
  if (extension == ".ply") return SoupFormat::kPly;
  if (extension == ".stl") return SoupFormat::kStl;
  return std::nullopt;
}

bool ReadPolygonSoup(std::istream& in, SoupFormat format, PolygonSoup& soup) {
  QuietStandardError quiet;
  if (format == SoupFormat::kPly) {
    std::vector<PlyPoint> points;
    if (!PlyHeaderIsSound(in) || !CGAL::IO::read_PLY(in, points, soup.polygons)) return false;
    AppendPoints(points, soup);
    return true;
  }
  // The STL reader merges corners at the same position, compared as floats.
  std::vector<Point> points;
  const bool ok = format == SoupFormat::kObj ? CGAL::IO::read_OBJ(in, points, soup.polygons)
                                             : CGAL::IO::read_STL(in, points, soup.polygons);
  if (!ok) return false;
  AppendPoints(points, soup);
  return true;
}

}  // namespace loomik
