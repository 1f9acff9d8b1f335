// Runs with --repair, the repaired mesh read back: its genus by Loomik's
// own reader, its volume, and its self-intersections by CGAL.

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "IsoSurface.h"
#include "mesh/MeshFile.h"
#include "repair/RepairMesh.h"
#include "support/MeshGenerators.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

using Json = nlohmann::json;
using testing::TempDir;

testing::CommandResult RunLoomik(const std::string& args, const TempDir& dir) {
  return testing::RunCommand(std::string(LOOMIK_EXE) + " " + args, dir);
}

// A factor of 1 keeps file units, so volumes can be compared with those the run reports.
MeshArrays Read(const std::string& path) { return ReadMeshFile(path, 1.0f); }

/// A sphere whose radius is disturbed by smooth random noise (values on a
/// coarse lattice, blended), strong enough to punch small handles and
/// tunnels through it; marching tetrahedra on a cells^3 grid.
std::string NoisySphereOff(int lattice, int cells, double amplitude, unsigned seed) {
  std::mt19937 random(seed);
  const int m = lattice + 1;
  std::vector<double> values(std::size_t(m) * m * m);
  // Maps the generator's 32-bit output to [-1, 1). Plain division gives the same surface with
  // every standard library, which std::uniform_real_distribution does not promise.
  for (double& v : values) v = double(random()) / 4294967296.0 * 2 - 1;
  auto noise = [&](double x, double y, double z) {
    // Maps the box [-1.3, 1.3] to lattice units: with lattice 10, x = 0 becomes 5.
    const double p[3] = {(x + 1.3) / 2.6 * lattice, (y + 1.3) / 2.6 * lattice, (z + 1.3) / 2.6 * lattice};
    int cell[3];
    double t[3];
    for (int a = 0; a < 3; ++a) {
      // At x = 1.3 the position is exactly lattice, which has no cell of its own. The last cell is
      // used with f = 1, so that cell + 1 stays within the m values per axis.
      cell[a] = std::min(lattice - 1, int(p[a]));
      const double f = p[a] - cell[a];
      // This blend has slope 0 at both ends of a cell, so the noise passes from cell to cell
      // without a crease; f = 0.25 gives 0.15625.
      t[a] = f * f * (3 - 2 * f);
    }
    double sum = 0;
    for (int corner = 0; corner < 8; ++corner) {
      double weight = 1;
      int q[3];
      for (int a = 0; a < 3; ++a) {
        // The bits of corner choose the lower or upper side per axis: corner 5, binary 101, is
        // upper in x and z. The eight weights sum to 1, so the noise stays within [-1, 1].
        const int bit = (corner >> a) & 1;
        q[a] = cell[a] + bit;
        weight *= bit ? t[a] : 1 - t[a];
      }
      sum += weight * values[(std::size_t(q[2]) * m + q[1]) * m + q[0]];
    }
    return sum;
  };
  auto field = [&](double x, double y, double z) {
    // Negative inside. With amplitude 0.5 the zero surface lies between radius 0.3 and 1.3, so it
    // keeps within the sampled box.
    return std::sqrt(x * x + y * y + z * z) - 0.8 + amplitude * noise(x, y, z);
  };
  return bench::IsoMeshOff(bench::MarchingTetrahedra(field, {-1.3, -1.3, -1.3}, {cells, cells, cells}, 2.6 / cells));
}

// Cutting along the handle loop takes material away and filling along the tunnel loop adds some;
// both lead to genus 0, so the volume tells them apart.
TEST(Repair, TorusCutThroughOrFilledBecomesASphere) {
  struct Case {
    const char* side;
    const char* line;
    bool larger;
  };
  for (const Case& c : {Case{"cut", "Handle removed along handle loop 0: length ", false},
                        Case{"fill", "Handle removed along tunnel loop 0: length ", true}}) {
    SCOPED_TRACE(c.side);
    TempDir dir;
    testing::WriteTextFile(dir / "torus.off", testing::TorusOff(32, 12));
    const auto run = RunLoomik(std::string("-s 1 -j -I torus.off -O t --repair r.off --repair-side ") + c.side, dir);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.larger ? ", material added, genus 1 -> 0\n" : ", material removed, genus 1 -> 0\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("Repaired mesh : genus 1 -> 0, volume "), std::string::npos);

    const MeshArrays torus = Read(dir / "torus.off"), repaired = Read(dir / "r.off");
    EXPECT_EQ(SurfaceGenus(repaired, "r.off"), 0);
    const double before = SignedVolume(torus), after = SignedVolume(repaired);
    // The sign of the volume follows the turn of the triangles, so a positive product means that
    // both meshes turn the same way. Sizes are compared by absolute value, since both may be
    // negative.
    EXPECT_GT(after * before, 0);  // the file's turn is kept
    EXPECT_EQ(std::abs(after) > std::abs(before), c.larger);

    const Json repair = Json::parse(testing::ReadTextFile(dir / "loops_t.json"))["repair"];
    EXPECT_EQ(repair["file"], "r.off");
    EXPECT_EQ(repair["genus_before"], 1);
    EXPECT_EQ(repair["genus_after"], 0);
    EXPECT_EQ(repair["reached"], true);
    ASSERT_EQ(repair["removed"].size(), 1u);
    EXPECT_EQ(repair["removed"][0]["material"], c.larger ? "added" : "removed");
    // The recorded change is signed: negative for a cut, positive for a fill.
    EXPECT_NEAR(repair["volume_change"].get<double>(), std::abs(after) - std::abs(before), 1e-6);
  }
}

TEST(Repair, HandlesBeyondTheLengthLimitStay) {
  // Two thin tori (meridians about 0.9 long) and a thick one (2.5; its
  // tunnel loop 5): the limit lets only the thin ones be cut.
  TempDir dir;
  testing::WriteTextFile(dir / "three.off", testing::SideBySideOff({testing::TorusOff(24, 8, 0.5, 0.15),
                                                                    testing::TorusOff(48, 12, 1.2, 0.4),
                                                                    testing::TorusOff(24, 8, 0.5, 0.15)},
                                                                   4.0));
  const auto run = RunLoomik("-s 1 -j -I three.off -O t --repair r.obj --repair-max-length 1.5", dir);
  // Status 7 tells that genus 0 was not reached; the repaired mesh is written all the same and
  // read below.
  EXPECT_EQ(run.status, 7) << run.out;
  EXPECT_NE(run.out.find("Genus 0 not reached: the repaired mesh has genus 1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("not removed: longer than the length limit\n"), std::string::npos);
  EXPECT_EQ(SurfaceGenus(Read(dir / "r.obj"), "r.obj"), 1);
  const Json repair = Json::parse(testing::ReadTextFile(dir / "loops_t.json"))["repair"];
  EXPECT_EQ(repair["reached"], false);
  EXPECT_EQ(repair["removed"].size(), 2u);
  for (const Json& removed : repair["removed"]) EXPECT_LE(removed["length"].get<double>(), 1.5);
  // One handle stays, but both its loops are listed: its handle loop of about 2.5 and its tunnel
  // loop of about 5 are each over 1.5.
  ASSERT_EQ(repair["not_removed"].size(), 2u);
  for (const Json& kept : repair["not_removed"]) EXPECT_GT(kept["length"].get<double>(), 1.5);
}

TEST(Repair, NoisyIsosurfaceToGenusZeroWithoutSelfIntersections) {
  TempDir dir;
  testing::WriteTextFile(dir / "noisy.off", NoisySphereOff(10, 20, 0.5, 2));
  const MeshArrays noisy = Read(dir / "noisy.off");
  // Guards the test itself: a surface with few handles would make the repair below too easy to
  // prove anything.
  ASSERT_GE(SurfaceGenus(noisy, "noisy.off"), 5);
  const auto run = RunLoomik("-s 1 -I noisy.off -O t --repair r.ply", dir);
  ASSERT_EQ(run.status, 0) << run.out;
  const MeshArrays repaired = Read(dir / "r.ply");
  EXPECT_EQ(SurfaceGenus(repaired, "r.ply"), 0);

  using Mesh = CGAL::Surface_mesh<CGAL::Exact_predicates_inexact_constructions_kernel::Point_3>;
  Mesh mesh;
  std::vector<Mesh::Vertex_index> vertices;
  for (const auto& p : repaired.vertices) vertices.push_back(mesh.add_vertex({p[0], p[1], p[2]}));
  // add_face returns null_face when a triangle would make the surface non-manifold or clash with
  // its neighbours' turn, so this checks the connectivity before the geometry is tested.
  for (const auto& t : repaired.triangles) ASSERT_NE(mesh.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]), Mesh::null_face());
  // The kernel's predicates are exact, so rounding in the test cannot hide or invent a crossing
  // between the triangles as read.
  EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(mesh));
}

}  // namespace
}  // namespace loomik
