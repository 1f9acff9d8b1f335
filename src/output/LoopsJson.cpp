#include "output/LoopsJson.h"

#include <nlohmann/json.hpp>

#include "common/FatalError.h"
#include "output/LoopSummary.h"
#include "output/LoopWalk.h"

namespace loomik {

std::string LoopsJson(const RunRecord& run, const std::vector<EdgeLoop>& v_basis_loops,
                      const std::vector<EdgeLoop>& h_basis_loops, const Surface& mesh, float ratio) {
  // Keys stay in the order written, so the file reads top-down like the run.
  using Json = nlohmann::ordered_json;
  Json loops = Json::array();
  auto addLoops = [&](const char* kind, const std::vector<EdgeLoop>& kindLoops) {
    for (std::size_t i = 0; i < kindLoops.size(); ++i) {
      const std::vector<int> walk = LoopTravelOrder(kindLoops[i], mesh);
      if (walk.empty()) throw NotOneClosedWalk(kind, i);
      loops.push_back(Json{{"kind", kind},
                           {"index", i},
                           {"vertices", walk},
                           {"edges", kindLoops[i].size()},
                           {"length", LoopLength(kindLoops[i], mesh, ratio)}});
    }
  };
  addLoops("handle", h_basis_loops);
  addLoops("tunnel", v_basis_loops);

  // A list, not an object: a stage may run more than once.
  Json stageSeconds = Json::array();
  for (const StageTime& t : run.stageTimes) stageSeconds.push_back(Json{{"stage", t.stage}, {"seconds", t.seconds}});

  Json document{{"input", run.inputFile},
                {"seed", run.seed},
                {"height_direction", {run.heightDirection[0], run.heightDirection[1], run.heightDirection[2]}},
                {"genus", run.genus},
                {"loops", loops}};
  if (run.tightening) {
    auto totals = [](const GroupTightening& g) { return Json{{"before", g.before}, {"after", g.after}}; };
    document["tightening"] = Json{{"handle", totals(run.tightening->handle)}, {"tunnel", totals(run.tightening->tunnel)}};
  }
  document["stage_seconds"] = stageSeconds;
  // A file name need not be UTF-8: bytes that are not are written as U+FFFD.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace loomik
