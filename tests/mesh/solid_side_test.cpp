// Which side of a closed surface is the solid: every component's faces end up
// pointing away from it, whichever way the file has them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "mesh/LoadData.h"
#include "mesh/SolidSide.h"
#include "support/ExpectFatal.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

using testing::Reversal;
using testing::ReversedOff;

/// The mesh of OFF text, read and closed as a run reads it.
struct Loaded {
  testing::MeshData data;
  std::set<int> extra;
  int orgTriangles = 0;
};

void LoadText(const std::string& text, Loaded& out) {
  testing::TempDir dir;
  testing::WriteTextFile(dir / "m.off", text);
  LoadData(out.data.mesh, dir / "m.off", out.extra, out.orgTriangles, 10000.0f);
}

std::vector<int> AwayFromSolid(const std::string& text) {
  Loaded loaded;
  LoadText(text, loaded);
  return TrianglesAwayFromSolid(loaded.data.mesh, "m.off");
}

/// The triangles, each rotated to start at its smallest vertex id.
std::vector<int> StartingAtSmallest(std::vector<int> tris) {
  for (std::size_t c = 0; c < tris.size(); c += 3)
    std::rotate(tris.begin() + long(c), std::min_element(tris.begin() + long(c), tris.begin() + long(c) + 3),
                tris.begin() + long(c) + 3);
  return tris;
}

/// The mesh with every vertex moved onto the plane z = 0.
std::string FlattenedOff(const std::string& off) {
  std::istringstream in(off);
  std::string header, line;
  int nv = 0, nf = 0, ne = 0;
  in >> header >> nv >> nf >> ne;
  std::getline(in, line);
  std::string text = header + "\n" + std::to_string(nv) + " " + std::to_string(nf) + " 0\n";
  for (int v = 0; v < nv; ++v) {
    double x, y, z;
    in >> x >> y >> z;
    std::ostringstream point;
    point.precision(9);
    point << x << ' ' << y << " 0\n";
    text += point.str();
  }
  std::getline(in, line);
  for (int f = 0; f < nf && std::getline(in, line); ++f) text += line + "\n";
  return text;
}

struct SolidCase {
  const char* name;
  std::string pointingAway;         ///< every component's faces point away from the solid
  std::vector<std::string> others;  ///< the same surface with some components reversed
};

void PrintTo(const SolidCase& c, std::ostream* os) { *os << c.name; }

std::vector<SolidCase> SolidCases() {
  const std::string torus = testing::TorusOff(16, 8);
  const std::string withHoles = testing::ReadTextFile(testing::ExampleMesh("torus_2holes.off"));
  // A box with a torus-shaped cavity: the cavity's wall faces into it.
  const std::string cavity =
      testing::SideBySideOff({testing::BoxOff(2, 2, 1), ReversedOff(torus)}, 0);
  // A shell with a box-shaped cavity and, inside the cavity, a solid torus.
  const std::string island = testing::SideBySideOff(
      {testing::BoxOff(3, 3, 2), ReversedOff(testing::BoxOff(2, 2, 1.5)), torus}, 0);
  return {
      {"torus", torus, {}},
      {"torus_with_holes", withHoles, {}},
      {"two_tori", testing::SideBySideOff({torus, torus}),
       {testing::SideBySideOff({torus, ReversedOff(torus)}), testing::SideBySideOff({ReversedOff(torus), torus})}},
      {"cavity", cavity,
       {testing::SideBySideOff({testing::BoxOff(2, 2, 1), torus}, 0),
        testing::SideBySideOff({ReversedOff(testing::BoxOff(2, 2, 1)), ReversedOff(torus)}, 0)}},
      {"island_in_cavity", island,
       {testing::SideBySideOff({testing::BoxOff(3, 3, 2), testing::BoxOff(2, 2, 1.5), torus}, 0),
        testing::SideBySideOff({testing::BoxOff(3, 3, 2), ReversedOff(testing::BoxOff(2, 2, 1.5)),
                                ReversedOff(torus)},
                               0)}},
  };
}

class SolidSide : public ::testing::TestWithParam<SolidCase> {};

// The triangles the stages get are the file's own when they already point
// away from the solid (only rotated), and the very same list for any file
// with some or all of the faces reversed, either way: everything derived
// from them is then the same too.
TEST_P(SolidSide, FacesPointAwayFromTheSolidHoweverTheFileHasThem) {
  const SolidCase& c = GetParam();
  Loaded away;
  LoadText(c.pointingAway, away);
  const std::vector<int> expected = StartingAtSmallest(away.data.mesh.fileTriangles);
  EXPECT_EQ(TrianglesAwayFromSolid(away.data.mesh, "m.off"), expected);
  std::vector<std::string> variants = c.others;
  variants.push_back(ReversedOff(c.pointingAway, Reversal::Backwards));
  variants.push_back(ReversedOff(c.pointingAway, Reversal::KeepFirst));
  for (std::size_t k = 0; k < variants.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(AwayFromSolid(variants[k]), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SolidSide, ::testing::ValuesIn(SolidCases()),
                         [](const ::testing::TestParamInfo<SolidCase>& info) { return info.param.name; });

TEST(SolidSideOfSurface, NormalsFollowTheTriangles) {
  Loaded torus;
  LoadText(ReversedOff(testing::TorusOff(16, 8)), torus);
  Surface mesh = torus.data.mesh;
  const std::vector<int> away = TrianglesAwayFromSolid(mesh, "m.off");
  mesh.Orient(away);
  const std::vector<Vector3>& normals = mesh.normals;
  ASSERT_EQ(normals.size(), mesh.triangles.size());
  for (std::size_t t = 0; t < normals.size(); ++t) {
    // The torus lies around the z axis: outwards is away from its core circle.
    const Vector3 p = (mesh.Position(away[3 * t]) + mesh.Position(away[3 * t + 1]) + mesh.Position(away[3 * t + 2])) / 3.0;
    const double r = std::hypot(p[0], p[1]);
    const Vector3 fromCore(p[0] - 1e4 * p[0] / r, p[1] - 1e4 * p[1] / r, p[2]);
    EXPECT_GT(normals[t] * fromCore, 0) << t;
    EXPECT_NEAR(SquaredNorm(normals[t]), 1.0, 1e-12);
  }
}

// A component whose sides cannot be told apart is refused by name: a torus
// pressed flat encloses no volume.
TEST(SolidSideOfSurface, RefusesAComponentEnclosingNoVolume) {
  const std::string torus = testing::TorusOff(16, 8);
  Loaded loaded;
  LoadText(testing::SideBySideOff({torus, FlattenedOff(torus)}), loaded);
  testing::ExpectFatal(
      [&] { TrianglesAwayFromSolid(loaded.data.mesh, "m.off"); },
      {"ERROR: invalid mesh in <m.off>: component 2 of 2 (the one of vertex 128) encloses no volume: its inside "
       "cannot be told from its outside"},
      kExitBadMesh);
}

}  // namespace
}  // namespace loomik
