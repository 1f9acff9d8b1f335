#include "output/LoopsJson.h"

#include <nlohmann/json.hpp>

#include "common/FatalError.h"
#include "output/LoopSummary.h"
#include "output/LoopWalk.h"

namespace loomik {
namespace {

using Json = nlohmann::ordered_json;

const char* KindName(bool handle) { return handle ? "handle" : "tunnel"; }

/// "file", "target_genus", "genus_before", "genus_after", "volume_before",
/// "volume_after", "volume_change", "reached", "removed" (per handle removed:
/// the loop's "kind", "index" and "length", "material" "removed" or "added",
/// its "volume_change" and the "genus_after" it), "not_removed" (the loops
/// left when the target was not reached: "kind", "index", "length",
/// "reason") and, when no loop was left to name, "stop_reason".
Json RepairJson(const RepairLog& log) {
  Json removed = Json::array();
  for (const RemovedHandle& r : log.removed)
    removed.push_back(Json{{"kind", KindName(r.handle)},
                           {"index", r.index},
                           {"length", r.length},
                           {"material", r.handle ? "removed" : "added"},
                           {"volume_change", r.volumeChange},
                           {"genus_after", r.genusAfter}});
  Json kept = Json::array();
  for (const KeptLoop& k : log.kept)
    kept.push_back(Json{{"kind", KindName(k.handle)}, {"index", k.index}, {"length", k.length}, {"reason", k.reason}});
  Json json{{"file", log.file},
            {"target_genus", log.targetGenus},
            {"genus_before", log.genusBefore},
            {"genus_after", log.genusAfter},
            {"volume_before", log.volumeBefore},
            {"volume_after", log.volumeAfter},
            {"volume_change", log.volumeAfter - log.volumeBefore},
            {"reached", log.reached},
            {"removed", removed},
            {"not_removed", kept}};
  if (!log.stopReason.empty()) json["stop_reason"] = log.stopReason;
  return json;
}

}  // namespace

std::string LoopsJson(const RunRecord& run, const std::vector<EdgeLoop>& tunnelLoops,
                      const std::vector<EdgeLoop>& handleLoops, const Surface& mesh, float ratio) {
  // Keys stay in the order written, so the file reads top-down like the run.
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
  addLoops("handle", handleLoops);
  addLoops("tunnel", tunnelLoops);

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
  if (run.repair) document["repair"] = RepairJson(*run.repair);
  document["stage_seconds"] = stageSeconds;
  // A file name need not be UTF-8: bytes that are not are written as U+FFFD.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace loomik
