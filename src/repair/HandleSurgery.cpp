// The one translation unit of the repair that includes CGAL: hole filling,
// the self-intersection test and the mesh writers.
#include "repair/HandleSurgery.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/IO/OBJ.h>
#include <CGAL/IO/OFF.h>
#include <CGAL/IO/PLY.h>
#include <CGAL/IO/STL.h>
#include <CGAL/Polygon_mesh_processing/bbox.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "common/FatalError.h"

namespace loomik {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;
namespace PMP = CGAL::Polygon_mesh_processing;

/// The triangle holding each directed edge.
class DirectedEdges {
 public:
  explicit DirectedEdges(const std::vector<std::array<int, 3>>& triangles) {
    map_.reserve(3 * triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t)
      for (int k = 0; k < 3; ++k) map_.emplace(Key(triangles[t][k], triangles[t][(k + 1) % 3]), int(t));
  }
  /// The triangle running from a to b, -1 when none does.
  int Triangle(int a, int b) const {
    const auto it = map_.find(Key(a, b));
    return it == map_.end() ? -1 : it->second;
  }

 private:
  static std::uint64_t Key(int a, int b) { return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b); }
  std::unordered_map<std::uint64_t, int> map_;
};

/// The vertex following (step 1) or preceding (step 2) v in triangle t.
int Neighbour(const std::array<int, 3>& t, int v, int step) {
  for (int k = 0; k < 3; ++k)
    if (t[k] == v) return t[(k + step) % 3];
  return -1;
}

/// The triangles around loop vertex v on one side of the walk p -> v -> n:
/// on the right, from the triangle running n -> v round to the one running
/// v -> p; on the left, from the one running v -> n round to the one running
/// p -> v. Empty when the fan does not close that way (a rim vertex, or a
/// walk that is not simple there).
std::vector<int> SideFan(const MeshArrays& mesh, const DirectedEdges& edges, int p, int v, int n, bool right) {
  std::vector<int> fan;
  int t = right ? edges.Triangle(n, v) : edges.Triangle(v, n);
  while (t >= 0 && fan.size() < mesh.triangles.size()) {
    if (std::find(fan.begin(), fan.end(), t) != fan.end()) break;
    fan.push_back(t);
    const int next = Neighbour(mesh.triangles[t], v, right ? 1 : 2);
    if (next == p) return fan;
    t = right ? edges.Triangle(next, v) : edges.Triangle(v, next);
  }
  return {};
}

std::array<double, 3> FanCentroid(const MeshArrays& mesh, const std::vector<int>& fan) {
  std::array<double, 3> sum{0, 0, 0};
  for (int t : fan)
    for (int v : mesh.triangles[t])
      for (int k = 0; k < 3; ++k) sum[k] += mesh.vertices[v][k];
  for (double& s : sum) s /= 3.0 * double(fan.size());
  return sum;
}

/// A coordinate that is a float (as every coordinate read is) becomes the
/// double nearest to the shortest decimal that reads back as that float, so
/// that nine digits print it as the file had it ("0.4", not "0.400000006").
double ShortestFloat(double x) {
  const float f = float(x);
  if (double(f) != x || !std::isfinite(f)) return x;
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text - 1, f);
  if (error != std::errc()) return x;
  *end = '\0';
  return std::strtod(text, nullptr);
}

SurgeryOutcome Refused(std::string reason) { return {std::nullopt, std::move(reason)}; }

/// Faces of `touched` that cross a face of the mesh (or each other), by
/// CGAL's test over every face whose box meets the touched faces' box.
bool TouchedFacesCross(const Mesh& sm, const std::unordered_set<Mesh::Face_index>& touched) {
  CGAL::Bbox_3 box;
  for (Mesh::Face_index f : touched) box += PMP::face_bbox(f, sm);
  std::vector<Mesh::Face_index> nearby;
  for (Mesh::Face_index f : sm.faces())
    if (CGAL::do_overlap(box, PMP::face_bbox(f, sm))) nearby.push_back(f);
  std::vector<std::pair<Mesh::Face_index, Mesh::Face_index>> pairs;
  PMP::self_intersections(nearby, sm, std::back_inserter(pairs));
  return std::any_of(pairs.begin(), pairs.end(),
                     [&](const auto& pair) { return touched.count(pair.first) || touched.count(pair.second); });
}

/// Triangles spanning the loop at its vertices' positions, as positions in
/// the loop, turned along the walk (the triangle on the first edge runs from
/// loop position 0 to 1); empty when CGAL finds none.
std::vector<std::array<int, 3>> LoopCap(const MeshArrays& mesh, const std::vector<int>& loop, bool delaunay) {
  std::vector<Point> polyline;
  for (int v : loop) polyline.emplace_back(mesh.vertices[v][0], mesh.vertices[v][1], mesh.vertices[v][2]);
  std::vector<CGAL::Triple<int, int, int>> patch;
  PMP::triangulate_hole_polyline(polyline, std::back_inserter(patch),
                                 CGAL::parameters::use_delaunay_triangulation(delaunay));
  std::vector<std::array<int, 3>> cap;
  bool along = true;
  for (const auto& t : patch) {
    const std::array<int, 3> corners{t.first, t.second, t.third};
    for (int k = 0; k < 3; ++k) {
      if (corners[k] == 0 && corners[(k + 1) % 3] == 1) along = true;
      if (corners[k] == 1 && corners[(k + 1) % 3] == 0) along = false;
    }
    cap.push_back(corners);
  }
  if (!along)
    for (auto& t : cap) std::swap(t[0], t[2]);
  return cap;
}

}  // namespace

SurgeryOutcome CutAlongLoop(const MeshArrays& mesh, const std::vector<int>& loop, double pull, bool delaunay) {
  const int n = int(loop.size());
  if (n < 3) return Refused("the loop has fewer than three edges");
  const int pointCount = int(mesh.vertices.size());
  for (int v : loop)
    if (v < 0 || v >= pointCount) return Refused("the loop passes a vertex added to close a hole");
  std::vector<int> sorted(loop);
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
    return Refused("the loop passes a vertex twice");

  const DirectedEdges edges(mesh.triangles);
  MeshArrays cut = mesh;
  std::vector<int> touchedTriangles;
  for (int i = 0; i < n; ++i) {
    const int p = loop[(i + n - 1) % n], v = loop[i], next = loop[(i + 1) % n];
    if (edges.Triangle(v, next) < 0 || edges.Triangle(next, v) < 0)
      return Refused("the loop runs along the rim of a hole or off the mesh's edges");
    const std::vector<int> left = SideFan(mesh, edges, p, v, next, false);
    const std::vector<int> right = SideFan(mesh, edges, p, v, next, true);
    if (left.empty() || right.empty()) return Refused("the loop's two sides do not part at a vertex");
    // The right side gets a copy of v; each copy moves into its own side.
    const int copy = int(cut.vertices.size());
    const std::array<double, 3> here = mesh.vertices[v];
    const std::array<double, 3> leftCentre = FanCentroid(mesh, left), rightCentre = FanCentroid(mesh, right);
    std::array<double, 3> leftPoint{}, rightPoint{};
    for (int k = 0; k < 3; ++k) {
      leftPoint[k] = here[k] + pull * (leftCentre[k] - here[k]);
      rightPoint[k] = here[k] + pull * (rightCentre[k] - here[k]);
    }
    cut.vertices[v] = leftPoint;
    cut.vertices.push_back(rightPoint);
    for (int t : right)
      for (int& corner : cut.triangles[t])
        if (corner == v) corner = copy;
    touchedTriangles.insert(touchedTriangles.end(), left.begin(), left.end());
    touchedTriangles.insert(touchedTriangles.end(), right.begin(), right.end());
  }

  // One triangulation of the loop serves both caps, so that the two stand
  // side by side rather than choosing different diagonals and crossing.
  const std::vector<std::array<int, 3>> cap = LoopCap(mesh, loop, delaunay);
  if (cap.empty()) return Refused("a hole along the loop could not be closed");
  const int firstCapTriangle = int(cut.triangles.size());
  for (const auto& t : cap) {
    // The left hole runs against the walk, the right one (the copies) along it.
    cut.triangles.push_back({loop[t[2]], loop[t[1]], loop[t[0]]});
    cut.triangles.push_back({pointCount + t[0], pointCount + t[1], pointCount + t[2]});
  }

  Mesh sm;
  std::vector<Mesh::Vertex_index> vertices;
  vertices.reserve(cut.vertices.size());
  for (const auto& p : cut.vertices) vertices.push_back(sm.add_vertex(Point(p[0], p[1], p[2])));
  for (const auto& t : cut.triangles)
    if (sm.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]) == Mesh::null_face())
      return Refused("a cap meets the surface along an edge");
  std::unordered_set<Mesh::Face_index> touched;
  for (int t : touchedTriangles) touched.insert(Mesh::Face_index(Mesh::size_type(t)));
  for (int t = firstCapTriangle; t < int(cut.triangles.size()); ++t) touched.insert(Mesh::Face_index(Mesh::size_type(t)));
  if (TouchedFacesCross(sm, touched)) return Refused("a cap crosses the surface");
  return {std::move(cut), std::string()};
}

SurgeryOutcome CutAndCap(const MeshArrays& mesh, const std::vector<int>& loop) {
  SurgeryOutcome outcome;
  for (bool delaunay : {true, false})
    for (double pull : {0.5, 0.2, 0.05}) {
      outcome = CutAlongLoop(mesh, loop, pull, delaunay);
      if (outcome.mesh) return outcome;
    }
  return outcome;
}

std::string RepairMeshText(const MeshArrays& mesh, const std::string& fileName) {
  std::vector<Point> points;
  points.reserve(mesh.vertices.size());
  for (const auto& p : mesh.vertices) points.emplace_back(ShortestFloat(p[0]), ShortestFloat(p[1]), ShortestFloat(p[2]));
  std::vector<std::array<std::size_t, 3>> faces;
  faces.reserve(mesh.triangles.size());
  for (const auto& t : mesh.triangles) faces.push_back({std::size_t(t[0]), std::size_t(t[1]), std::size_t(t[2])});

  std::string extension = fileName.substr(std::min(fileName.size(), fileName.find_last_of('.')));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  std::ostringstream out;
  // Nine digits give back every float the readers parse.
  const auto np = CGAL::parameters::stream_precision(9);
  bool written = false;
  if (extension == ".off") written = CGAL::IO::write_OFF(out, points, faces, np);
  else if (extension == ".obj") written = CGAL::IO::write_OBJ(out, points, faces, np);
  else if (extension == ".ply") written = CGAL::IO::write_PLY(out, points, faces, np);
  else if (extension == ".stl") written = CGAL::IO::write_STL(out, points, faces, np);
  else throw FatalError({"ERROR: the repaired mesh " + fileName + " needs the extension .off, .obj, .ply or .stl"},
                        kExitUsage);
  if (!written) throw FatalError({"can not write " + fileName}, kExitIo, ErrorKind::kFinal);
  return out.str();
}

}  // namespace loomik
