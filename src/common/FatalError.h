#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace loomik {

/// Process exit statuses. A stage that cannot go on throws a FatalError
/// carrying one of these; only the driver turns it into the process status.
enum ExitStatus : int {
  kExitSuccess = 0,         ///< completed run, both files written
  kExitUsage = 1,           ///< command line rejected
  kExitGenusZero = 1,       ///< nothing to compute on a genus-0 surface
  kExitPointInSegment = 1,  ///< polygons touch: no projection avoids a vertex on a segment
  kExitArcWalk = 1,         ///< an edge walk along an arc path stands on the arc's end too early
  kExitLoopBasis = 2,       ///< loop basis checks
  kExitVertexDetour = 3,    ///< vertex detour failed
  kExitIo = 4,              ///< input cannot be opened or an output cannot be created
  kExitBadMesh = 5,         ///< input mesh unusable
  kExitInternal = 6,        ///< any other fatal inconsistency
  kExitRepairIncomplete = 7,  ///< the repaired mesh, written, does not have the genus asked for
  kExitLinking = 8,         ///< inconsistency of the linking stage
  kExitShortening = 9,      ///< inconsistency of the shortening stage
  kExitGeometry = 9,        ///< a line intersection contradicts the mesh combinatorics
};

/// Whether a run may avoid an error by trying another height direction.
enum class ErrorKind {
  kRetryable,  ///< a condition of the height direction: the run tries the next one
  kFinal,      ///< the input or an output is unusable: no direction helps
};

/// The one error type of the pipeline: the message lines a stage wants
/// printed (each on standard output, followed by a line end), the exit
/// status of the process and whether another height direction may help.
class FatalError : public std::runtime_error {
 public:
  FatalError(std::vector<std::string> lines, int status, ErrorKind kind = ErrorKind::kRetryable)
      : std::runtime_error(lines.empty() ? std::string() : lines.front()),
        lines_(std::move(lines)),
        status_(status),
        kind_(kind) {}

  /// Message lines in the order they are printed.
  const std::vector<std::string>& lines() const { return lines_; }
  /// Exit status the process ends with.
  int status() const { return status_; }
  /// True when another height direction may avoid the error.
  bool retryable() const { return kind_ == ErrorKind::kRetryable; }

 private:
  std::vector<std::string> lines_;
  int status_;
  ErrorKind kind_;
};

}  // namespace loomik
