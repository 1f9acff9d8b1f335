#pragma once

// A mesh taken through the Reeb graph to its loop basis, as the driver takes
// it, for the tests of the Reeb graph and of the stages after it. Header
// only: the tests that use it link the Reeb graph library.

#include <memory>
#include <sstream>
#include <vector>

#include "mesh/HeightDirection.h"
#include "reeb/DegenerateSaddles.h"
#include "reeb/LoopBasis.h"
#include "support/MeshFixtures.h"

namespace loomik::testing {

/// A mesh, heights along a direction, its graph and its loop basis; the
/// console text of the stages is kept.
struct LoopBasisRun {
  MeshData data;
  std::unique_ptr<SplitSurface> split;  ///< the surface the graph is built on where saddles were split
  std::vector<double> heights;
  ReebGraph graph;
  LoopBasis basis;
  std::ostringstream console;

  /// Heights along the direction the program would draw with this seed.
  void Build(unsigned seed) {
    Vector3 d;
    RandomUniqueDirection(data.mesh, d, seed);
    Build(d);
  }

  void Build(const Vector3& direction) {
    Vector3 d = direction;
    Unitize(d);
    heights = VertexHeights(data.mesh, d);
    // Degenerate saddles split as the driver splits them; the graph is
    // built on the split surface then.
    const SaddleSplit saddles = SplitDegenerateSaddles(data.mesh, d, heights);
    split.reset();
    const Surface* surface = &data.mesh;
    if (!saddles.addedVertices.empty()) {
      split = std::make_unique<SplitSurface>(data.mesh, saddles);
      surface = &split->mesh;
      heights = VertexHeights(*surface, d);
    }
    graph = BuildReebGraph(*surface, heights, d, console);
    basis = ComputeLoopBasis(graph, console);
  }

  /// Number of vertical loops.
  int Genus() const { return int(basis.verticalLoops.size()); }
};

}  // namespace loomik::testing
