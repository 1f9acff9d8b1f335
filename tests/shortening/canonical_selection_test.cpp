#include <gtest/gtest.h>

#include <string>

#include "shortening/EdgeAnnotationComputing.h"
#include "shortening/Z2Algebra.h"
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

class GroupChoiceFromPool : public ::testing::TestWithParam<std::tuple<SelectionCase, Form>> {};

TEST_P(GroupChoiceFromPool, PicksShortestIndependentLoopsInTheSpan) {
  const auto& [c, form] = GetParam();
  InitialGroup group{{{0, 2, 2, 3}, {1}}, {A("1000"), A("0100")}, std::nullopt};

  CandidatePool pool;
  for (int k : c.pool) pool.Add({10 + k}, 10 + k, A(kCandidates[k].annotation), kCandidates[k].length);

  if (form == Form::kReduced) {
    ReducedGroup reduced{group.classes, {}};
    ASSERT_FALSE(ReduceToEchelon(reduced.rows, reduced.pivots));
    group.reduced = reduced;
  }
  const GroupChoice result = ShortestLoopsOfGroup(group, pool, 4);
  EXPECT_EQ(result.fromPool, c.allFromPool);
  // The bound the passes take from a group filled from the pool: the
  // longest candidate it took.
  if (c.allFromPool) {
    EXPECT_EQ(result.longestLength, c.longestLength);
  }
  EXPECT_EQ(result.loops, c.loops);
  EXPECT_EQ(result.nonTreeEdges, c.nonTreeEdges);

  // Without completion from the group, only the candidates picked.
  const GroupChoice picked = ShortestLoopsOfGroup(group, pool, 4, false);
  EXPECT_EQ(picked.fromPool, c.allFromPool);
  std::vector<EdgeLoop> fromPool;
  std::vector<int> fromPoolEdges;
  for (std::size_t i = 0; i < c.loops.size(); ++i)
    if (c.nonTreeEdges[i] >= 0) {
      fromPool.push_back(c.loops[i]);
      fromPoolEdges.push_back(c.nonTreeEdges[i]);
    }
  EXPECT_EQ(picked.loops, fromPool);
  EXPECT_EQ(picked.nonTreeEdges, fromPoolEdges);
}

INSTANTIATE_TEST_SUITE_P(
    Z2Algebra, GroupChoiceFromPool,
    ::testing::Combine(
        ::testing::Values(
            SelectionCase{"enough_candidates", {0, 1, 2, 3, 4, 5}, {{13}, {15}}, {13, 15}, true, 4},
            SelectionCase{"one_candidate_then_the_group", {1, 2, 3}, {{13}, {0, 3}}, {13, -1}, false},
            SelectionCase{"empty_pool", {}, {{0, 3}, {1}}, {-1, -1}, false}),
        ::testing::Values(Form::kReduced, Form::kShort)),
    testing::CaseAndFormName());

struct TieCase {
  const char* name;
  int tieAt;                         ///< the candidate that opens the unsettled run
  std::vector<const char*> classes;  ///< the run's classes
  bool stops;
};
void PrintTo(const TieCase& c, std::ostream* os) { *os << c.name; }

class ChoiceAtTie : public ::testing::TestWithParam<TieCase> {};

// The pool holds candidates 3, 5 and 0 of the table (classes 1100, 1000,
// 1100 by length); one of them opens a run whose order a bounded search
// left open. The choice stops there only when a class of the run could
// still be taken: in the group's span and not in that of the loops taken
// before; otherwise it makes the choice it makes without the mark.
TEST_P(ChoiceAtTie, StopsOnlyWhereTheOrderOfTheRunCanMatter) {
  const TieCase& c = GetParam();
  const InitialGroup group{{{0, 2, 2, 3}, {1}}, {A("1000"), A("0100")}, std::nullopt};
  CandidatePool pool;
  for (int k : {3, 5, 0}) pool.Add({10 + k}, 10 + k, A(kCandidates[k].annotation), kCandidates[k].length);
  loomik::UnsettledTie tie{7, 0, pool.size(), 5, {}};
  for (const char* a : c.classes) tie.classes.push_back(A(a));
  pool.ties.push_back(tie);
  pool.tieAt[std::size_t(c.tieAt)] = 0;

  const GroupChoice result = ShortestLoopsOfGroup(group, pool, 4);
  if (c.stops) {
    EXPECT_EQ(result.unsettledTie, 0);
    return;
  }
  EXPECT_EQ(result.unsettledTie, -1);
  EXPECT_TRUE(result.fromPool);
  EXPECT_EQ(result.loops, (std::vector<EdgeLoop>{{13}, {15}}));
}

INSTANTIATE_TEST_SUITE_P(
    Z2Algebra, ChoiceAtTie,
    ::testing::Values(TieCase{"first_candidate", 0, {"1100", "0010"}, true},
                      TieCase{"class_still_open", 1, {"1000", "0100"}, true},
                      TieCase{"classes_taken_or_outside", 1, {"1100", "0010"}, false},
                      TieCase{"group_filled_before", 2, {"0100", "1000"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace loomik
