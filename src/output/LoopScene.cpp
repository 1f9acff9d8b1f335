/*
 * Builds one coloured triangle mesh of the input surface and its loops and serialises it as binary
 * PLY. LoopScenePly fills a Scene in a fixed order: surface vertices first, so that mesh ids serve
 * as point indices unchanged, then a separate tube for each loop edge, whose indices start at the
 * current point count. The tubes share one radius derived from the mean input edge length.
 * BinaryPly then writes the header, whose counts and types must match the records that follow.
 */
#include "output/LoopScene.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace loomik {
namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kSurfaceColour{200, 200, 200};
// 204 is 0.8 of 255, the same strength of green and red as in the Geomview scene.
constexpr Rgb kHandleColour{0, 204, 0};
constexpr Rgb kTunnelColour{204, 0, 0};
constexpr double kPi = 3.14159265358979323846;

/// Points with their colours and triangles over them.
struct Scene {
  // Runs parallel to colours: a push to one needs a push to the other, since BinaryPly reads both
  // with the same index.
  std::vector<Vector3> points;
  std::vector<Rgb> colours;
  std::vector<std::array<int, 3>> triangles;
};

double Length(const Vector3& v) { return std::sqrt(v * v); }

/// Mean length of the edges between input vertices, in file units.
double MeanEdgeLength(const Surface& mesh, int inputVertexCount, float ratio) {
  double sum = 0;
  int count = 0;
  for (const MeshEdge& e : mesh.edges) {
    if (e.v0 >= inputVertexCount || e.v1 >= inputVertexCount) continue;
    sum += Length(mesh.Difference(e.v0, e.v1));
    ++count;
  }
  return count == 0 ? 0 : sum / count * ratio;
}

/// Two unit vectors that make a right-handed frame (t, u, w) with the unit
/// vector t.
std::pair<Vector3, Vector3> CrossSection(const Vector3& t) {
  // Crossed with the axis t is least along, u cannot vanish.
  int least = 0;
  for (int i = 1; i < 3; ++i)
    if (std::abs(t[i]) < std::abs(t[least])) least = i;
  Vector3 axis;
  axis[least] = 1;
  Vector3 u = t ^ axis;
  // The smallest component of a unit vector is at most 0.577 in size, so this length is at least
  // 0.816 and never near zero.
  u /= Length(u);
  return {u, t ^ u};
}

/// A closed prism of radius r from a to b: kTubeSides sides, outward faces.
void AddTube(Scene& scene, const Vector3& a, const Vector3& b, double r, const Rgb& colour) {
  Vector3 t = b - a;
  const double length = Length(t);
  // A zero-length edge has no direction; the z axis stands in, which avoids dividing by zero.
  t = length > 0 ? t / length : Vector3(0, 0, 1);
  const auto [u, w] = CrossSection(t);
  const int first = int(scene.points.size());
  for (const Vector3& end : {a, b})
    for (int k = 0; k < kTubeSides; ++k) {
      const double angle = 2 * kPi * k / kTubeSides;
      scene.points.push_back(end + r * (std::cos(angle) * u + std::sin(angle) * w));
      scene.colours.push_back(colour);
    }
  // The remainder closes the ring: with first 100 and 8 sides, atA(8) is 100 again and atB(8) is
  // 108.
  auto atA = [&](int k) { return first + k % kTubeSides; };
  auto atB = [&](int k) { return first + kTubeSides + k % kTubeSides; };
  for (int k = 0; k < kTubeSides; ++k) {
    scene.triangles.push_back({atA(k), atA(k + 1), atB(k + 1)});
    scene.triangles.push_back({atA(k), atB(k + 1), atB(k)});
  }
  for (int k = 1; k + 1 < kTubeSides; ++k) {
    // Both ends are fans from corner 0; the one at a is wound the other way because its outward
    // side faces against t.
    scene.triangles.push_back({atA(0), atA(k + 1), atA(k)});
    scene.triangles.push_back({atB(0), atB(k), atB(k + 1)});
  }
}

void AppendUint32(std::string& out, std::uint32_t value) {
  // Shifting fixes the byte order whatever the host's: 0x01020304 comes out as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

void AppendFloat(std::string& out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  AppendUint32(out, bits);
}

std::string BinaryPly(const Scene& scene) {
  std::string out =
      "ply\n"
      "format binary_little_endian 1.0\n"
      "comment Loomik: the surface light grey, handle loops green, tunnel loops red\n"
      "element vertex " + std::to_string(scene.points.size()) + "\n"
      "property float x\nproperty float y\nproperty float z\n"
      "property uchar red\nproperty uchar green\nproperty uchar blue\n"
      "element face " + std::to_string(scene.triangles.size()) + "\n"
      "property list uchar int vertex_indices\n"
      "end_header\n";
  // A vertex takes 3 floats and 3 colour bytes, 15 in all; a face takes 1 count byte and 3
  // four-byte indices, 13.
  out.reserve(out.size() + scene.points.size() * 15 + scene.triangles.size() * 13);
  for (std::size_t i = 0; i < scene.points.size(); ++i) {
    for (int c = 0; c < 3; ++c) AppendFloat(out, float(scene.points[i][c]));
    for (std::uint8_t channel : scene.colours[i]) out.push_back(char(channel));
  }
  for (const auto& triangle : scene.triangles) {
    out.push_back(char(3));
    for (int v : triangle) AppendUint32(out, std::uint32_t(v));
  }
  return out;
}

}  // namespace

std::string LoopScenePly(const Surface& mesh, const std::vector<int>& orientedTriangles, int inputVertexCount,
                         int inputTriangleCount, const std::vector<EdgeLoop>& tunnelLoops,
                         const std::vector<EdgeLoop>& handleLoops, float ratio) {
  Scene scene;
  for (int v = 0; v < inputVertexCount; ++v) {
    scene.points.push_back(mesh.Position(v) * ratio);
    scene.colours.push_back(kSurfaceColour);
  }
  for (int t = 0; t < inputTriangleCount; ++t)
    scene.triangles.push_back({orientedTriangles[3 * std::size_t(t)], orientedTriangles[3 * std::size_t(t) + 1],
                               orientedTriangles[3 * std::size_t(t) + 2]});

  // Already in file units, as the mean includes ratio, so it must not be scaled again.
  const double radius = kTubeRadiusFraction * MeanEdgeLength(mesh, inputVertexCount, ratio);
  auto addLoops = [&](const std::vector<EdgeLoop>& loops, const Rgb& colour) {
    for (const EdgeLoop& loop : loops)
      for (int e : loop)
        AddTube(scene, mesh.Position(mesh.edges[e].v0) * ratio, mesh.Position(mesh.edges[e].v1) * ratio, radius,
                colour);
  };
  addLoops(handleLoops, kHandleColour);
  addLoops(tunnelLoops, kTunnelColour);
  return BinaryPly(scene);
}

}  // namespace loomik
