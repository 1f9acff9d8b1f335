// The optional result files of a run, read back: the JSON record of the run
// and its loops, and the PLY scene of the surface with its loops.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "output/LoopSummary.h"
#include "support/LoopFiles.h"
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
}

INSTANTIATE_TEST_SUITE_P(Examples, JsonResult,
                         ::testing::Values(RunCase{"torus_2k.off", 1, 1}, RunCase{"torus_2holes.off", 2, 1},
                                           RunCase{"eight.off", 1, 2}),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                           const std::string name = info.param.mesh;
                           return name.substr(0, name.find('.'));
                         });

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

// When one file cannot be written, none of the run's files is left behind,
// nor any temporary file.
TEST(ResultFiles, FailedWriteLeavesNoFile) {
  for (const char* blocked : {"loops_out.json"}) {
    SCOPED_TRACE(blocked);
    testing::TempDir dir;
    std::filesystem::create_directory(dir / blocked);  // cannot be replaced by a file
    const testing::CommandResult r = RunLoomik("-j -s 1 -O out -I " + testing::ExampleMesh("torus_2k.off"), dir);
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
