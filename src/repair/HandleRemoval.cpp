#include "repair/HandleRemoval.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "common/FatalError.h"
#include "repair/HandleSurgery.h"

namespace loomik {
namespace {

const char* KindName(bool handle) { return handle ? "handle" : "tunnel"; }

bool SideAllows(RepairSide side, const FoundLoop& loop) {
  return side == RepairSide::kShorter || (side == RepairSide::kCut) == loop.handle;
}

/// The loops options allow, shortest first (handle loops before tunnel
/// loops of equal length, then by index).
std::vector<FoundLoop> Candidates(const FoundLoops& loops, RepairSide side) {
  std::vector<FoundLoop> chosen;
  for (const FoundLoop& loop : loops.loops)
    if (SideAllows(side, loop)) chosen.push_back(loop);
  std::stable_sort(chosen.begin(), chosen.end(), [](const FoundLoop& a, const FoundLoop& b) {
    return std::make_tuple(a.length, !a.handle, a.index) < std::make_tuple(b.length, !b.handle, b.index);
  });
  return chosen;
}

/// The cut surface with its genus, or why it is refused.
struct Attempt {
  std::optional<MeshArrays> mesh;
  int genus = 0;
  std::string refusal;
};

Attempt TryLoop(const MeshArrays& mesh, const FoundLoop& loop, int genus) {
  SurgeryOutcome outcome = CutAndCap(mesh, loop.vertices);
  if (!outcome.mesh) return {std::nullopt, 0, outcome.refusal};
  int after = 0;
  try {
    after = SurfaceGenus(*outcome.mesh, "the cut surface");
  } catch (const FatalError& error) {
    return {std::nullopt, 0, "the cut surface is not an oriented surface"};
  }
  if (after >= genus) return {std::nullopt, 0, "the cut does not lower the genus"};
  return {std::move(outcome.mesh), after, std::string()};
}

/// Marks the loop's vertices and every vertex sharing a triangle with one.
void MarkAround(const MeshArrays& mesh, const std::vector<int>& loop, std::vector<char>& marked) {
  std::vector<char> onLoop(mesh.vertices.size(), 0);
  for (int v : loop) onLoop[std::size_t(v)] = 1;
  for (const auto& t : mesh.triangles)
    if (onLoop[std::size_t(t[0])] || onLoop[std::size_t(t[1])] || onLoop[std::size_t(t[2])])
      for (int v : t)
        if (std::size_t(v) < marked.size()) marked[std::size_t(v)] = 1;
}

/// Whether the loop passes a marked vertex (or one the marks do not cover).
bool NearCut(const std::vector<int>& loop, const std::vector<char>& marked) {
  return std::any_of(loop.begin(), loop.end(),
                     [&](int v) { return v < 0 || std::size_t(v) >= marked.size() || marked[std::size_t(v)]; });
}

}  // namespace

RepairResult RemoveHandles(MeshArrays mesh, FoundLoops loops, const RepairOptions& options,
                           const LoopFinder& findLoops, std::ostream& console) {
  RepairResult result;
  result.log.targetGenus = options.targetGenus;
  int genus = SurfaceGenus(mesh, "the input");
  result.log.genusBefore = genus;
  result.log.volumeBefore = std::abs(SignedVolume(mesh));
  double volume = result.log.volumeBefore;
  while (genus > options.targetGenus) {
    // Loops apart from those cut in this round are cut on the same search:
    // their edges and the triangles around them are untouched. Whether
    // each still lowers the genus is checked as for the first.
    std::vector<char> nearCut(mesh.vertices.size(), 0);
    std::vector<KeptLoop> kept;
    int removedInRound = 0;
    for (const FoundLoop& loop : Candidates(loops, options.side)) {
      if (options.maxLength && loop.length > *options.maxLength) {
        kept.push_back({loop.handle, loop.index, loop.length, "longer than the length limit"});
        continue;
      }
      if (removedInRound > 0 && NearCut(loop.vertices, nearCut)) continue;  // found again in the next round
      Attempt attempt = TryLoop(mesh, loop, genus);
      if (!attempt.mesh) {
        if (removedInRound > 0) continue;  // the surface changed; the next round tries again
        console << "Not cut along " << KindName(loop.handle) << " loop " << loop.index << " (length " << loop.length
                << "): " << attempt.refusal << '\n';
        kept.push_back({loop.handle, loop.index, loop.length, attempt.refusal});
        continue;
      }
      const double after = std::abs(SignedVolume(*attempt.mesh));
      result.log.removed.push_back({loop.handle, loop.index, loop.length, after - volume, attempt.genus});
      console << "Handle removed along " << KindName(loop.handle) << " loop " << loop.index << ": length "
              << loop.length << ", " << (loop.handle ? "material removed" : "material added") << ", genus "
              << genus << " -> " << attempt.genus << std::endl;
      MarkAround(mesh, loop.vertices, nearCut);
      mesh = std::move(*attempt.mesh);
      genus = attempt.genus;
      volume = after;
      ++removedInRound;
      if (genus <= options.targetGenus) break;
    }
    if (removedInRound == 0) {
      result.log.kept = std::move(kept);
      if (result.log.kept.empty()) result.log.stopReason = "no loop of the allowed kind is left";
      break;
    }
    if (genus <= options.targetGenus) break;
    try {
      loops = findLoops(mesh);
    } catch (const FatalError& error) {
      result.log.stopReason = "the loops of the repaired surface were not found: " +
                              (error.lines().empty() ? std::string() : error.lines().front());
      break;
    }
  }
  result.log.genusAfter = genus;
  result.log.volumeAfter = volume;
  result.log.reached = genus <= options.targetGenus;
  result.mesh = std::move(mesh);
  return result;
}

}  // namespace loomik
