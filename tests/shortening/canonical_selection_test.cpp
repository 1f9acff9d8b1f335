#include <gtest/gtest.h>

#include "shortening/EdgeAnnotationComputing.h"
#include "Z2TestSupport.h"

namespace loomik {
namespace {

using testing::A;
using testing::Form;

// A group of two loops spanning {1000, 0100}: loop 0 walks edges 0, 2, 2, 3
// (annotation 1000; edge 2 is passed twice and cancels, so the loop it
// stands for is {0, 3}); loop 1 is edge 1 (0100).
// Candidate k is the loop {10 + k} closed by edge 10 + k.
struct Candidate {
  const char* annotation;
  float length;
};
const Candidate kCandidates[] = {
    {"1100", 5},  // in the span, but longer than enough others
    {"0010", 1},  // outside the span
    {"0000", 2},  // zero: in every span, never independent
    {"1100", 3},  // the shortest in the span
    {"1100", 3},  // same class and length, later index: dependent
    {"1000", 4},  // completes the set
};

struct SelectionCase {
  const char* name;
  std::vector<int> pool;  ///< candidates present in the pool
  std::vector<EdgeLoop> loops;
  std::vector<int> nonTreeEdges;
  bool allFromPool;
  float longestLength = 0;
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class ShortestCanonicalLoops : public ::testing::TestWithParam<std::tuple<SelectionCase, Form>> {};

TEST_P(ShortestCanonicalLoops, PicksShortestIndependentLoopsInTheSpan) {
  const auto& [c, form] = GetParam();
  edge_annotation_computing proxy;
  proxy.vec_size = 4;
  proxy.edge_annotations = {A("1000"), A("0100"), A("0000"), A("0000")};
  const std::vector<EdgePath> basis = {{0, 2, 2, 3}, {1}};
  const std::vector<Annotation_Type> basisAnn = {A("1000"), A("0100")};

  CandidatePool pool;
  for (int k : c.pool) pool.Add({10 + k}, 10 + k, A(kCandidates[k].annotation), kCandidates[k].length);

  std::vector<EdgeLoop> picked;
  std::vector<int> pickedNonTree = {99};  // emptied first
  GroupChoice result;
  if (form == Form::kReduced) {
    std::vector<Annotation_Type> reduced = basisAnn;
    std::vector<int> pivots;
    ASSERT_FALSE(proxy.ReduceMatrix(reduced, pivots));
    result = proxy.ComputeShortestCanonicalLoops(basis, basisAnn, reduced, pivots, pool, picked, pickedNonTree);
  } else {
    result = proxy.ComputeShortestCanonicalLoops(basis, basisAnn, pool, picked, pickedNonTree);
  }
  EXPECT_EQ(result.fromPool, c.allFromPool);
  // The bound the passes take from a group filled from the pool: the
  // longest candidate it took.
  if (c.allFromPool) {
    EXPECT_EQ(result.longestLength, c.longestLength);
  }
  EXPECT_EQ(picked, c.loops);
  EXPECT_EQ(pickedNonTree, c.nonTreeEdges);
}

INSTANTIATE_TEST_SUITE_P(
    Z2Algebra, ShortestCanonicalLoops,
    ::testing::Combine(
        ::testing::Values(
            SelectionCase{"enough_candidates", {0, 1, 2, 3, 4, 5}, {{13}, {15}}, {13, 15}, true, 4},
            SelectionCase{"one_candidate_then_the_group", {1, 2, 3}, {{13}, {0, 3}}, {13, -1}, false},
            SelectionCase{"empty_pool", {}, {{0, 3}, {1}}, {-1, -1}, false}),
        ::testing::Values(Form::kReduced, Form::kShort)),
    testing::CaseAndFormName());

}  // namespace
}  // namespace loomik
