// The optional result files of a run, read back: the JSON record of the run
// and its loops, and the PLY scene of the surface with its loops (read with
// CGAL's reader, as a viewer would).

#include <CGAL/IO/PLY.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Simple_cartesian.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "output/LoopScene.h"
#include "output/LoopSummary.h"
#include "support/LoopFiles.h"
#include "support/MeshFixtures.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

using Json = nlohmann::json;

testing::CommandResult RunLoomik(const std::string& args, const testing::TempDir& dir) {
  return testing::RunCommand(std::string(LOOMIK_EXE) + " " + args, dir);
}

Json ReadJson(const std::string& path) { return Json::parse(testing::ReadTextFile(path)); }

struct RunCase {
  const char* mesh;  // file name in examples/
  unsigned seed;
  int genus;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.mesh << " seed " << c.seed; }
/// Names a case by its mesh file, without the extension.
std::string MeshName(const ::testing::TestParamInfo<RunCase>& info) {
  const std::string name = info.param.mesh;
  return name.substr(0, name.find('.'));
}

class JsonResult : public ::testing::TestWithParam<RunCase> {};

// The record names the run, and each loop's vertices in travel order walk
// exactly the edges of the loop the other files hold, closing up.
TEST_P(JsonResult, RecordsTheRunAndWalksEachLoop) {
  const RunCase& c = GetParam();
  const std::string input = testing::ExampleMesh(c.mesh);
  testing::TempDir dir;
  const testing::CommandResult r = RunLoomik("--json -s " + std::to_string(c.seed) + " -O out -I " + input, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("loops_out.lop \nloops_out.list\nloops_out.json\n"), std::string::npos) << r.out;
  const Json json = ReadJson(dir / "loops_out.json");

  EXPECT_EQ(json.at("input"), input);
  EXPECT_EQ(json.at("seed"), c.seed);
  EXPECT_EQ(json.at("genus"), c.genus);
  const Json& direction = json.at("height_direction");
  ASSERT_EQ(direction.size(), 3u);
  EXPECT_NEAR(std::hypot(direction[0].get<double>(), direction[1].get<double>(), direction[2].get<double>()), 1,
              1e-9);

  testing::ClosedMesh closed;
  testing::LoadClosedMesh(input, closed);
  const testing::WrittenLoops written = testing::ReadWrittenLoops(dir.path().string(), "out", closed.mesh);
  const Json& loops = json.at("loops");
  ASSERT_EQ(loops.size(), 2u * c.genus);
  for (std::size_t k = 0; k < loops.size(); ++k) {
    const Json& loop = loops[k];
    const bool handle = k < std::size_t(c.genus);
    const std::size_t index = handle ? k : k - c.genus;
    SCOPED_TRACE(loop.dump());
    EXPECT_EQ(loop.at("kind"), handle ? "handle" : "tunnel");
    EXPECT_EQ(loop.at("index"), index);
    const EdgeLoop& edges = handle ? written.handle.at(index) : written.tunnel.at(index);
    const std::vector<int> walk = loop.at("vertices").get<std::vector<int>>();
    std::multiset<int> walked;
    for (std::size_t i = 0; i < walk.size(); ++i) {
      const auto [e, found] = closed.mesh.EdgeIndex(walk[i], walk[(i + 1) % walk.size()]);
      EXPECT_TRUE(found) << walk[i] << " to " << walk[(i + 1) % walk.size()] << " is no mesh edge";
      if (found) walked.insert(e);
    }
    EXPECT_EQ(walked, std::multiset<int>(edges.begin(), edges.end()));
    EXPECT_EQ(loop.at("edges"), edges.size());
    EXPECT_NEAR(loop.at("length").get<double>(), LoopLength(edges, closed.mesh, 1.0f / 10000.0f), 1e-9);
  }

  // The stages that ran before the files were written, in run order.
  const Json& stages = json.at("stage_seconds");
  ASSERT_GE(stages.size(), 2u);
  EXPECT_EQ(stages.front().at("stage"), "input");
  EXPECT_EQ(stages.back().at("stage"), "shortening");
  for (const Json& stage : stages) EXPECT_GE(stage.at("seconds").get<double>(), 0) << stage.dump();
  EXPECT_FALSE(json.contains("tightening"));
}

INSTANTIATE_TEST_SUITE_P(Examples, JsonResult,
                         ::testing::Values(RunCase{"torus_2k.off", 1, 1}, RunCase{"torus_2holes.off", 2, 1},
                                           RunCase{"eight.off", 1, 2}),
                         MeshName);

// On the torus the shortened tunnel loop runs off the inner equator; tight
// mode finds the equator, reports both groups' totals on the console and in
// the record, and leaves the shortest handle loop as it was.
TEST(JsonResult, TightModeFindsTheInnerEquatorAndRecordsTheTotals) {
  const std::string input = testing::ExampleMesh("torus_2k.off");
  testing::TempDir dir;
  const testing::CommandResult r = RunLoomik("--json --tight -s 1 -O out -I " + input, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Tightening handle loops: 2.49716 -> 2.49716\nTightening tunnel loops: 3.95963 -> 3.7684\n"),
            std::string::npos)
      << r.out;
  const Json json = ReadJson(dir / "loops_out.json");
  const Json& loops = json.at("loops");
  ASSERT_EQ(loops.size(), 2u);
  const Json& totals = json.at("tightening");
  for (const auto& [kind, loop] : {std::pair{"handle", loops[0]}, std::pair{"tunnel", loops[1]}}) {
    SCOPED_TRACE(kind);
    EXPECT_NEAR(totals.at(kind).at("after").get<double>(), loop.at("length").get<double>(), 1e-9);
    EXPECT_LE(totals.at(kind).at("after").get<double>(), totals.at(kind).at("before").get<double>());
  }
  EXPECT_NEAR(loops[1].at("length").get<double>(), 3.76840, 1e-5);
  EXPECT_NEAR(totals.at("tunnel").at("before").get<double>(), 3.95963, 1e-5);
  EXPECT_EQ(json.at("stage_seconds").back().at("stage"), "tightening");
}

// A run seeded by the clock records the seed it drew: given back with -s,
// it repeats the run.
TEST(JsonResult, ClockSeedRepeatsTheRun) {
  const std::string input = testing::ExampleMesh("eight.off");
  testing::TempDir dir;
  ASSERT_EQ(RunLoomik("-j -O clock -I " + input, dir).status, 0);
  const Json first = ReadJson(dir / "loops_clock.json");
  const unsigned seed = first.at("seed").get<unsigned>();
  ASSERT_EQ(RunLoomik("-j -O again -s " + std::to_string(seed) + " -I " + input, dir).status, 0);
  const Json again = ReadJson(dir / "loops_again.json");
  EXPECT_EQ(again.at("height_direction"), first.at("height_direction"));
  EXPECT_EQ(again.at("loops"), first.at("loops"));
}

using Point = CGAL::Simple_cartesian<double>::Point_3;

/// A PLY file as CGAL's reader reads it: points, their colours, polygons.
struct PlyScene {
  std::vector<Point> points;
  std::vector<CGAL::IO::Color> colours;
  std::vector<std::vector<std::size_t>> polygons;
};

PlyScene ReadPly(const std::string& path) {
  PlyScene scene;
  std::vector<CGAL::IO::Color> faceColours;  // none written; the reader wants both or neither
  const bool read = CGAL::IO::read_PLY(
      path, scene.points, scene.polygons,
      CGAL::parameters::vertex_color_output_iterator(std::back_inserter(scene.colours))
          .face_color_output_iterator(std::back_inserter(faceColours)));
  if (!read) throw std::runtime_error("CGAL cannot read " + path);
  return scene;
}

double Distance(const Point& p, const Vector3& q) { return std::hypot(p.x() - q[0], p.y() - q[1], p.z() - q[2]); }

class SceneFile : public ::testing::TestWithParam<RunCase> {};

// The scene holds the input surface in grey (without what hole closing
// adds) and one closed, outward-facing tube of the kind's colour around
// every edge of every loop the run wrote, in file units.
TEST_P(SceneFile, ReadBackWithItsCountsAndColours) {
  const RunCase& c = GetParam();
  const std::string input = testing::ExampleMesh(c.mesh);
  testing::TempDir dir;
  const testing::CommandResult r = RunLoomik("--ply -s " + std::to_string(c.seed) + " -O out -I " + input, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("loops_out.list\nloops_out.ply\n"), std::string::npos) << r.out;
  const PlyScene scene = ReadPly(dir / "loops_out.ply");

  testing::MeshData surface;  // the input as read, holes open
  testing::ReadOffFile(input, surface);
  const std::size_t nv = surface.mesh.vertices.size(), nt = surface.mesh.fileTriangles.size() / 3;
  testing::ClosedMesh closed;
  testing::LoadClosedMesh(input, closed);
  const testing::WrittenLoops written = testing::ReadWrittenLoops(dir.path().string(), "out", closed.mesh);
  std::vector<std::pair<const EdgeLoop*, CGAL::IO::Color>> loops;
  std::size_t loopEdges = 0;
  for (const EdgeLoop& loop : written.handle) loops.push_back({&loop, CGAL::IO::Color(0, 204, 0)});
  for (const EdgeLoop& loop : written.tunnel) loops.push_back({&loop, CGAL::IO::Color(204, 0, 0)});
  for (const auto& [loop, colour] : loops) loopEdges += loop->size();
  ASSERT_EQ(loops.size(), 2u * c.genus);

  const std::size_t ringPoints = kTubeSides, tubeTriangles = 2 * kTubeSides + 2 * (kTubeSides - 2);
  ASSERT_EQ(scene.points.size(), nv + 2 * ringPoints * loopEdges);
  ASSERT_EQ(scene.colours.size(), scene.points.size());
  ASSERT_EQ(scene.polygons.size(), nt + tubeTriangles * loopEdges);
  for (const auto& polygon : scene.polygons) ASSERT_EQ(polygon.size(), 3u);
  EXPECT_TRUE(CGAL::Polygon_mesh_processing::is_polygon_soup_a_polygon_mesh(scene.polygons));

  for (std::size_t v = 0; v < nv; ++v) {
    EXPECT_EQ(scene.colours[v], CGAL::IO::Color(200, 200, 200)) << v;
    EXPECT_LT(Distance(scene.points[v], surface.mesh.Position(int(v)) / 10000.0), 1e-6) << v;
  }
  for (std::size_t t = 0; t < nt; ++t)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(scene.polygons[t][k], std::size_t(surface.mesh.fileTriangles[3 * t + k])) << t;

  // Each tube: a ring of equal radius around either end of its edge, a
  // positive volume enclosed.
  double meanEdge = 0;
  for (const MeshEdge& e : surface.mesh.edges) meanEdge += Norm(surface.mesh.Difference(e.v0, e.v1));
  meanEdge /= 10000.0 * surface.mesh.edges.size();
  const double radius = Distance(scene.points[nv], surface.mesh.Position(closed.mesh.edges[*written.handle[0].begin()].v0) / 10000.0);
  EXPECT_GT(radius, 0.02 * meanEdge);
  EXPECT_LT(radius, 0.25 * meanEdge);
  std::size_t point = nv, triangle = nt;
  for (const auto& [loop, colour] : loops) {
    for (int e : *loop) {
      const MeshEdge& edge = closed.mesh.edges[e];
      for (int end : {edge.v0, edge.v1}) {
        Vector3 centre;
        for (std::size_t k = 0; k < ringPoints; ++k, ++point) {
          EXPECT_EQ(scene.colours[point], colour) << point;
          EXPECT_NEAR(Distance(scene.points[point], closed.mesh.Position(end) / 10000.0), radius, 1e-5) << point;
          centre += Vector3(scene.points[point].x(), scene.points[point].y(), scene.points[point].z()) / ringPoints;
        }
        EXPECT_LT(Norm(centre - closed.mesh.Position(end) / 10000.0), 1e-5) << "edge " << e;
      }
      double volume = 0;
      for (std::size_t k = 0; k < tubeTriangles; ++k, ++triangle) {
        const auto& p = scene.polygons[triangle];
        const Point &a = scene.points[p[0]], &b = scene.points[p[1]], &d = scene.points[p[2]];
        EXPECT_GE(std::min({p[0], p[1], p[2]}), point - 2 * ringPoints) << "tube of edge " << e;
        EXPECT_LT(std::max({p[0], p[1], p[2]}), point) << "tube of edge " << e;
        volume += CGAL::determinant(a - CGAL::ORIGIN, b - CGAL::ORIGIN, d - CGAL::ORIGIN) / 6;
      }
      EXPECT_GT(volume, 0) << "tube of edge " << e;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, SceneFile,
                         ::testing::Values(RunCase{"torus_2k.off", 1, 1}, RunCase{"torus_2holes.off", 2, 1}),
                         MeshName);

// When one file cannot be written, none of the run's files is left behind,
// nor any temporary file.
TEST(ResultFiles, FailedWriteLeavesNoFile) {
  for (const char* blocked : {"loops_out.json", "loops_out.ply"}) {
    SCOPED_TRACE(blocked);
    testing::TempDir dir;
    std::filesystem::create_directory(dir / blocked);  // cannot be replaced by a file
    const testing::CommandResult r = RunLoomik("-j -p -s 1 -O out -I " + testing::ExampleMesh("torus_2k.off"), dir);
    EXPECT_EQ(r.status, 4) << r.out << r.err;
    EXPECT_NE(r.out.find("can not write " + std::string(blocked) + "\n"), std::string::npos) << r.out;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename().string()[0] != '.') left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{blocked});
  }
}

}  // namespace
}  // namespace loomik
