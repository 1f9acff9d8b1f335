#pragma once

// Reading back the two files a run writes, loops_<prefix>.lop and
// loops_<prefix>.list, as loops of mesh edges, and checking them: g handle
// and g tunnel loops, each one closed simple cycle of mesh edges, all 2g
// independent in H1(M; Z2). For the end-to-end tests of whole runs.

#include <set>
#include <string>
#include <vector>

#include "common/EdgeLoop.h"
#include "support/MeshFixtures.h"

namespace loomik::testing {

/// The closed mesh of a run: the input as the run reads it, with every hole
/// closed by an added vertex numbered as the run numbers it.
struct ClosedMesh : MeshData {
  std::set<int> extraVertices;
  int genus = 0;
};

/// Reads and closes the mesh as a run does (coordinates times 10000).
void LoadClosedMesh(const std::string& path, ClosedMesh& out);

/// The loops of the two files, as sets of mesh edge ids.
struct WrittenLoops {
  std::vector<EdgeLoop> handle;
  std::vector<EdgeLoop> tunnel;
};

/// Reads loops_<prefix>.lop and loops_<prefix>.list in `dir`. The loop file
/// gives each loop's vertex ids; the scene gives its edges between those
/// vertices, found by their coordinates (written times enlargeFactor).
/// Throws std::runtime_error when a file is missing or malformed, the two
/// disagree, or a segment is no mesh edge.
WrittenLoops ReadWrittenLoops(const std::string& dir, const std::string& prefix, const Surface& mesh,
                              float enlargeFactor = 1.0f / 10000.0f);

/// What is wrong with the loops of a closed mesh of genus `genus` (empty
/// when nothing is): a count other than g, a loop that is not one closed
/// simple cycle, or 2g loops that are not independent in H1(M; Z2).
std::vector<std::string> LoopProblems(const WrittenLoops& loops, const MeshData& closedMesh, int genus);

/// Reads the files of a run in `dir` and checks them on the run's closed
/// mesh; read errors are reported as problems too.
std::vector<std::string> CheckLoopFiles(const std::string& dir, const std::string& prefix,
                                        const ClosedMesh& closedMesh);

}  // namespace loomik::testing
