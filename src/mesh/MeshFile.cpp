/*
 * Turns a mesh file into arrays, choosing the reader by extension. An .off stream goes straight to
 * the OFF reader, with the file's byte size as a bound on what it reserves. The other formats are
 * first read whole into a PolygonSoup, which is then replayed through a MeshArraysBuilder,
 * vertices before polygons because polygon ids are checked against the vertices. Unusable input
 * ends in an exception, so no partial result is returned.
 */
#include "mesh/MeshFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>

#include "common/FatalError.h"
#include "mesh/OffReader.h"
#include "mesh/PolygonSoup.h"

namespace loomik {
namespace {

std::string LowerCaseExtension(const std::string& fileName) {
  std::string extension = std::filesystem::path(fileName).extension().string();
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return extension;
}

/// Hands a polygon soup to the arrays builder, refusing the first unusable
/// polygon.
MeshArrays ArraysFromSoup(const PolygonSoup& soup, const std::string& fileName, float enlargeFactor) {
  MeshArraysBuilder builder(enlargeFactor);
  builder.Reserve(soup.points.size(), soup.polygons.size());
  for (std::size_t v = 0; v < soup.points.size(); ++v) {
    const std::array<float, 3>& p = soup.points[v];
    if (!builder.AddVertex(p[0], p[1], p[2]))
      RefuseMesh(fileName, "a coordinate of vertex " + std::to_string(v) + " is not a finite number");
  }
  for (std::size_t f = 0; f < soup.polygons.size(); ++f) {
    const std::vector<long>& ids = soup.polygons[f];
    const std::string problem = builder.PolygonProblem(ids.data(), ids.size());
    if (!problem.empty()) RefuseMesh(fileName, "face " + std::to_string(f) + ": " + problem);
    builder.AddPolygon(ids.data(), ids.size());
  }
  // A soup without polygons passes both loops untouched and is caught here.
  if (builder.TriangleCount() == 0) RefuseMesh(fileName, "no triangle was read");
  return builder.Take();
}

}  // namespace

std::ifstream OpenMeshFile(const std::string& fileName, std::size_t& size) {
  const std::vector<std::string> cannotOpen = {"ERROR: can NOT open file <" + fileName + ">"};
  std::error_code error;
  // With an error code, status does not throw; for a missing file both checks below are false, and
  // the failed open reports it. Checking first matters because opening a pipe can block.
  const std::filesystem::file_status status = std::filesystem::status(fileName, error);
  if (std::filesystem::is_directory(status))
    throw FatalError({cannotOpen[0], "--- it is a directory, not a regular file"}, kExitIo, ErrorKind::kFinal);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw FatalError({cannotOpen[0], "--- it is not a regular file"}, kExitIo, ErrorKind::kFinal);
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw FatalError(cannotOpen, kExitIo, ErrorKind::kFinal);
  const std::uintmax_t bytes = std::filesystem::file_size(fileName, error);
  // On failure file_size yields the largest uintmax_t, useless as a bound; 0 means unknown, and
  // the OFF reader then reserves at most 65536 records of each kind.
  size = error ? 0 : std::size_t(bytes);
  return in;
}

MeshArrays ReadMeshFile(const std::string& fileName, float enlargeFactor, std::ostream& console) {
  console << "Reading input file <" << fileName << ">" << std::endl;
  std::size_t size = 0;
  std::ifstream in = OpenMeshFile(fileName, size);
  const std::string extension = LowerCaseExtension(fileName);
  if (extension == ".off") return ReadOffArrays(in, fileName, size, enlargeFactor, console);
  const std::optional<SoupFormat> format = SoupFormatOfExtension(extension);
  if (!format)
    RefuseMesh(fileName,
               "unknown file extension \"" + extension + "\" (accepted: .off, .obj, .ply, .stl, in any case)");
  PolygonSoup soup;
  if (!ReadPolygonSoup(in, *format, soup))
    RefuseMesh(fileName, "the " + extension.substr(1) + " reader cannot read the file");
  return ArraysFromSoup(soup, fileName, enlargeFactor);
}

}  // namespace loomik
