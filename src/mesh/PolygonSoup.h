#pragma once

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace loomik {

/// Points and polygons as a file lists them, before the mesh model is built.
struct PolygonSoup {
  std::vector<std::array<float, 3>> points;  ///< file coordinates, not scaled
  std::vector<std::vector<long>> polygons;   ///< 0-based point ids per polygon
};

/// The formats read as polygon soups.
enum class SoupFormat { kObj, kPly, kStl };

/// The format of a lower-case extension (".obj", ".ply", ".stl"), if any.
std::optional<SoupFormat> SoupFormatOfExtension(const std::string& extension);

/// Reads a soup with CGAL's readers (PLY and STL in ASCII or binary). The
/// corners of an STL file that lie on the same float position become one
/// point. Returns false when the reader rejects the input.
bool ReadPolygonSoup(std::istream& in, SoupFormat format, PolygonSoup& soup);

}  // namespace loomik
