#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "Z2TestSupport.h"
#include "shortening/AnnotationComputation.h"
#include "shortening/CanonicalLoops.h"
#include "shortening/EdgeWeights.h"
#include "support/GenusSurface.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

using testing::A;

struct GraphEdge {
  int v0, v1;
  float weight;
  const char* annotation;
};

// Base vertex 3 hangs off vertex 0 by edge 7; vertices 1 and 2 are joined
// to 0 by the tree edges 0 and 1 and to each other by edges 2 to 6, which
// close loops of length 1 + 2 + 2 (weight + both tree paths, the shared
// edge 7 counted twice). Vertices 4, 5, 6 form a second component, 7 is
// isolated.
const GraphEdge kEdges[] = {
    {0, 1, 1, "00"},    {0, 2, 1, "00"}, {1, 2, 1, "00"},  // bounds: never a candidate, though as short as edge 3
    {1, 2, 1, "10"},                                       // class 10, length 5
    {1, 2, 1, "10"},                                       // the same class and length: edge 3 stays
    {1, 2, 2, "01"},                                       // class 01, length 6: third class, not taken for g = 1
    {1, 2, 0.5f, "11"},                                    // class 11, length 4.5: the shortest
    {0, 3, 1, "00"},    {4, 5, 1, "01"}, {5, 6, 1, "01"}, {4, 6, 1, "01"},
};

TEST(CanonicalLoops, ShortestIndependentLoopsPerBaseVertex) {
  Surface mesh;
  mesh.vertices.resize(8);
  std::vector<float> weights;
  EdgeAnnotations annotations;
  annotations.bitCount = 2;
  for (const GraphEdge& e : kEdges) {
    MeshEdge edge;
    edge.v0 = e.v0;
    edge.v1 = e.v1;
    mesh.edges.push_back(edge);
    weights.push_back(e.weight);
    annotations.perEdge.push_back(A(e.annotation));
  }

  CandidateLoopSearch loops(mesh, weights, 1);
  // The search from 4 leaves distances and annotations in the second
  // component that the search from 3 must not use; 7 reaches nothing.
  loops.SetBaseVertices({4, 3, 7});
  CandidatePool pool;
  loops.AddCandidateLoops(pool, annotations);

  EXPECT_EQ(pool.edges, (std::vector<int>{8, 9, 10, 0, 1, 6, 7, 0, 1, 3, 7}));
  EXPECT_EQ(pool.start, (std::vector<std::size_t>{0, 3, 7}));
  EXPECT_EQ(pool.finish, (std::vector<std::size_t>{3, 7, 11}));
  EXPECT_EQ(pool.Loop(1), (EdgeLoop{0, 1, 6, 7}));
  EXPECT_EQ(pool.nonTreeEdges, (std::vector<int>{9, 6, 3}));
  EXPECT_EQ(pool.classes, (std::vector<Annotation>{A("01"), A("11"), A("10")}));
  EXPECT_EQ(pool.byLength, (SortedLoops{{3.0f, 0}, {4.5f, 1}, {5.0f, 2}}));

  // The pool only grows: the next call appends.
  loops.SetBaseVertices({3});
  loops.AddCandidateLoops(pool, annotations);
  EXPECT_EQ(pool.nonTreeEdges, (std::vector<int>{9, 6, 3, 6, 3}));
}

/// One candidate as the pool holds it.
struct PooledLoop {
  EdgeLoop edges;
  int nonTreeEdge;
  Annotation annotation;
  float length;
  bool operator==(const PooledLoop& o) const {
    return edges == o.edges && nonTreeEdge == o.nonTreeEdge && annotation == o.annotation && length == o.length;
  }
};

std::vector<PooledLoop> PooledLoops(const CandidatePool& pool) {
  std::vector<float> lengths(pool.size());
  for (const auto& [length, idx] : pool.byLength) lengths[std::size_t(idx)] = length;
  std::vector<PooledLoop> loops;
  for (std::size_t i = 0; i < pool.size(); ++i)
    loops.push_back({pool.Loop(i), pool.nonTreeEdges[i], pool.classes[i], lengths[i]});
  return loops;
}

struct BoundCase {
  const char* name;
  std::string off;
  int genus;
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class BoundedCandidateLoops : public ::testing::TestWithParam<BoundCase> {};

// With a length bound, every base vertex adds exactly the loops the whole
// search adds up to that length, in the same order, once the ties the
// bounded searches left unsettled are settled; unsettled, the pool differs
// only within those base vertices' loops. The plate's integer grid and the
// torus grid's symmetry make loops of exactly equal length from one base
// vertex common, so the order of equally long classes is put to the test;
// the bounds are lengths the loops actually have.
TEST_P(BoundedCandidateLoops, AddTheLoopsOfTheWholeSearchUpToTheBound) {
  const BoundCase& c = GetParam();
  testing::TempDir dir;
  const std::string path = (dir.path() / "mesh.off").string();
  testing::WriteTextFile(path, c.off);
  testing::MeshData data;
  testing::ReadOffFile(path, data);
  EdgeAnnotations annotations;
  annotations.perEdge = ComputeAnnotation(data.mesh);
  annotations.bitCount = 2 * c.genus;
  std::vector<int> base(data.mesh.vertices.size());
  for (std::size_t v = 0; v < base.size(); ++v) base[v] = int(v);

  std::size_t ties = 0;
  auto search = [&] {
    CandidateLoopSearch loops(data.mesh, MeshEdgeWeights(data.mesh, 1.0f / 10000.0f), c.genus);
    loops.SetBaseVertices(base);
    return loops;
  };
  auto candidatesBy = [&](CandidateLoopSearch& loops, float bound) {
    loops.SetLengthBound(bound);
    CandidatePool pool;
    loops.AddCandidateLoops(pool, annotations);
    const std::vector<PooledLoop> found = PooledLoops(pool);
    for (std::size_t i = 0; i < pool.size(); ++i)
      if (pool.tieAt[i] >= 0) {
        ++ties;
        loops.SettleTie(pool, pool.tieAt[i], annotations);
      }
    const std::vector<PooledLoop> settled = PooledLoops(pool);
    // Only the loops of base vertices with a tie may change.
    std::vector<bool> mayChange(pool.size(), false);
    for (const UnsettledTie& t : pool.ties)
      std::fill(mayChange.begin() + long(t.first), mayChange.begin() + long(t.first + t.count), true);
    for (std::size_t i = 0; i < pool.size(); ++i)
      if (!mayChange[i]) {
        EXPECT_TRUE(found[i] == settled[i]);
      }
    return settled;
  };
  auto candidates = [&](float bound) {
    CandidateLoopSearch loops = search();
    return candidatesBy(loops, bound);
  };
  const std::vector<PooledLoop> whole = candidates(std::numeric_limits<float>::infinity());
  std::vector<float> lengths;
  for (const PooledLoop& l : whole) lengths.push_back(l.length);
  std::sort(lengths.begin(), lengths.end());
  // The same bounds once with fresh searches, once with the searches kept
  // from one bound to the next and resumed (ties settled from them too):
  // saved and put back, and kept in place.
  CandidateLoopSearch resumed = search();
  resumed.KeepStoppedSearches(true);
  resumed.SetInPlaceBudget(0);
  CandidateLoopSearch inPlace = search();
  inPlace.KeepStoppedSearches(true);
  inPlace.SetInPlaceBudget(base.size() * data.mesh.vertices.size());
  for (std::size_t q : {std::size_t(0), lengths.size() / 4, lengths.size() / 2, lengths.size() - 1}) {
    const float bound = lengths[q];
    SCOPED_TRACE(bound);
    std::vector<PooledLoop> expected;
    for (const PooledLoop& l : whole)
      if (l.length <= bound) expected.push_back(l);
    EXPECT_TRUE(candidates(bound) == expected);
    EXPECT_TRUE(candidatesBy(resumed, bound) == expected);
    EXPECT_FALSE(resumed.KeepsSearchesInPlace());
    EXPECT_TRUE(candidatesBy(inPlace, bound) == expected);
    EXPECT_TRUE(inPlace.KeepsSearchesInPlace());
  }
  if (std::string(c.name) == "plate") {
    EXPECT_GT(ties, 0u);  // the case the settling is for
  }
}

INSTANTIATE_TEST_SUITE_P(CanonicalLoops, BoundedCandidateLoops,
                         ::testing::Values(BoundCase{"plate", testing::GenusPlateOff(3, 2), 3},
                                           BoundCase{"torus", testing::TorusOff(16, 8), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace loomik
