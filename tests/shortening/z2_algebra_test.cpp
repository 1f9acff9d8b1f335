#include <gtest/gtest.h>

#include <random>

#include "common/FatalError.h"
#include "shortening/EdgeAnnotationComputing.h"
#include "shortening/LoopClasses.h"
#include "shortening/Z2Algebra.h"
#include "Z2TestSupport.h"

namespace loomik {
namespace {

using testing::A;
using testing::Form;
using testing::Rows;

struct DependenceCase {
  std::vector<Annotation> rows;
  bool dependent;
};

TEST(Z2Algebra, AreDependent) {
  const DependenceCase cases[] = {
      {Rows({"10", "01", "11"}), true}, {Rows({"10", "01"}), false}, {{}, false},
      {Rows({"", ""}), true},           {Rows({"110", "000"}), true}, {Rows({"1100", "0110", "0011"}), false},
      {Rows({"1100", "0110", "1010"}), true},
  };
  for (const DependenceCase& c : cases) EXPECT_EQ(AreDependent(c.rows), c.dependent) << ::testing::PrintToString(c.rows);
}

TEST(Z2Algebra, ReduceToEchelonStopsAtTheFirstZeroRow) {
  std::vector<Annotation> rows = Rows({"011", "110"});
  std::vector<int> pivots = {7};
  EXPECT_FALSE(ReduceToEchelon(rows, pivots));
  EXPECT_EQ(pivots, (std::vector<int>{-1, 1, 0}));
  EXPECT_EQ(rows, Rows({"011", "110"}));  // already in echelon form

  rows = Rows({"011", "110", "101", "111"});
  EXPECT_TRUE(ReduceToEchelon(rows, pivots));
  EXPECT_EQ(rows[2], A("000"));
  EXPECT_EQ(rows[3], A("111"));  // after the zero row: untouched

  rows = Rows({"111", "011", "001"});
  EXPECT_FALSE(ReduceToEchelon(rows, pivots));
  EXPECT_EQ(rows, Rows({"111", "100", "110"}));
  EXPECT_EQ(pivots, (std::vector<int>{1, 2, 0}));

  rows.clear();  // no rows: independent, no pivots
  EXPECT_FALSE(ReduceToEchelon(rows, pivots));
  EXPECT_TRUE(pivots.empty());
}

TEST(Z2Algebra, InEchelonSpanIsTheSpanTest) {
  std::vector<Annotation> group = Rows({"1100", "0110"});
  std::vector<int> pivots;
  ASSERT_FALSE(ReduceToEchelon(group, pivots));
  const std::pair<const char*, bool> cases[] = {
      {"0000", true}, {"1100", true}, {"1010", true}, {"0110", true}, {"1000", false}, {"0001", false}, {"1110", false}};
  for (const auto& [v, inSpan] : cases) EXPECT_EQ(InEchelonSpan(group, pivots, A(v)), inSpan) << v;

  // The span of no loop holds only zero.
  std::vector<Annotation> none;
  ASSERT_FALSE(ReduceToEchelon(none, pivots));
  EXPECT_TRUE(InEchelonSpan(none, pivots, A("0000")));
  EXPECT_FALSE(InEchelonSpan(none, pivots, A("0010")));
}

// The echelon reduction, the span test and Gauss-Jordan must agree on
// dependence for any rows.
TEST(Z2Algebra, EchelonAndGaussJordanAgree) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 300; ++trial) {
    const std::size_t n = 1 + rng() % 6, count = rng() % 7;
    std::vector<Annotation> rows(count, Annotation(n));
    for (auto& row : rows)
      for (char& bit : row) bit = char(rng() % 2);
    Annotation v(n);
    for (char& bit : v) bit = char(rng() % 2);

    std::vector<Annotation> reduced = rows;
    std::vector<int> pivots;
    const bool dependent = AreDependent(rows);
    ASSERT_EQ(ReduceToEchelon(reduced, pivots), dependent);
    if (dependent) continue;
    std::vector<Annotation> withV = rows;
    withV.push_back(v);
    EXPECT_EQ(InEchelonSpan(reduced, pivots, v), AreDependent(withV));
  }
}

// The packed basis must answer as the echelon reduction on annotations
// (the reference) at lengths across word boundaries, also for annotations
// longer than the basis was made for.
TEST(Z2Algebra, PackedBasisAgreesWithTheEchelonForm) {
  std::mt19937 rng(11);
  for (const std::size_t n : {std::size_t(1), std::size_t(63), std::size_t(64), std::size_t(65), std::size_t(200)}) {
    SCOPED_TRACE(n);
    for (int trial = 0; trial < 40; ++trial) {
      // Sparse rows, so that many of them are dependent; rank up to n.
      auto random = [&](std::size_t length) {
        Annotation a(length, 0);
        for (char& bit : a) bit = char(rng() % 8 == 0);
        return a;
      };
      // The reference keeps its rows reduced: a new independent row is
      // reduced against them once, as ReduceToEchelon does row by row.
      Z2EchelonBasis basis(n);
      std::vector<Annotation> reduced;
      std::vector<int> pivots;
      for (std::size_t i = 0; i < 2 * n + 3; ++i) {
        const Annotation v = random(n);
        const bool inSpan = InEchelonSpan(reduced, pivots, v);
        ASSERT_EQ(basis.Contains(v), inSpan) << i;
        ASSERT_EQ(basis.Insert(v), !inSpan) << i;
        if (!inSpan) {
          reduced.push_back(v);
          ASSERT_FALSE(ReduceToEchelon(reduced, pivots));
        }
        ASSERT_EQ(basis.size(), reduced.size());
      }
    }
    // A set position beyond the basis's length is outside its span, and
    // inserting it widens the basis.
    Z2EchelonBasis basis(n);
    ASSERT_TRUE(basis.Insert(Annotation(n, 1)));
    Annotation longer(n + 70, 0);
    longer[n + 66] = 1;
    EXPECT_FALSE(basis.Contains(longer));
    EXPECT_TRUE(basis.Insert(longer));
    EXPECT_TRUE(basis.Contains(longer));
    EXPECT_TRUE(basis.Contains(Annotation(n, 1)));
    EXPECT_FALSE(basis.Insert(Annotation(n + 70, 0)));
  }
}

TEST(Z2Algebra, LoopAnnotationCancelsRepeatedEdges) {
  EdgeAnnotations annotations;
  annotations.bitCount = 3;
  annotations.perEdge = Rows({"100", "110", "011"});
  EXPECT_EQ(annotations.ClassOf({0, 1, 2}), A("001"));
  EXPECT_EQ(annotations.ClassOf({0, 1, 2, 2, 1, 0}), A("000"));
  EXPECT_EQ(annotations.ClassOf({2, 0, 2, 1, 2}), A("001"));  // passed three times, apart
  EXPECT_EQ(annotations.ClassOf({}), A("000"));
}

// Group checks. Edges 0..3 carry the unit annotations, edge 4 zero.
struct GroupCase {
  const char* name;
  std::vector<EdgePath> a, b;
  std::string reducedMessage;  ///< empty: the check passes
  int reducedStatus;
  std::string shortMessage;
  int shortStatus;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class GroupCheck : public ::testing::TestWithParam<std::tuple<GroupCase, Form>> {};

TEST_P(GroupCheck, GivesClassesOrStops) {
  const auto& [c, form] = GetParam();
  EdgeAnnotations annotations;
  annotations.bitCount = 4;
  annotations.perEdge = Rows({"1000", "0100", "0010", "0001", "0000"});
  const std::string& message = form == Form::kReduced ? c.reducedMessage : c.shortMessage;
  const int status = form == Form::kReduced ? c.reducedStatus : c.shortStatus;
  InitialGroups groups;
  try {
    groups = CheckedInitialGroups(annotations, c.a, c.b,
                                  form == Form::kReduced ? HoleClosing::kNone : HoleClosing::kClosed);
    ASSERT_TRUE(message.empty()) << "no error raised";
  } catch (const FatalError& e) {
    ASSERT_FALSE(message.empty()) << e.what();
    EXPECT_EQ(e.lines(), std::vector<std::string>{message});
    EXPECT_EQ(e.status(), status);
    return;
  }
  EXPECT_EQ(groups.first.walks, c.a);
  EXPECT_EQ(groups.second.walks, c.b);
  ASSERT_EQ(groups.first.classes.size(), c.a.size());
  for (std::size_t i = 0; i < c.a.size(); ++i) EXPECT_EQ(groups.first.classes[i], annotations.ClassOf(c.a[i]));
  ASSERT_EQ(groups.second.classes.size(), c.b.size());
  for (const InitialGroup* group : {&groups.first, &groups.second}) {
    ASSERT_EQ(group->reduced.has_value(), form == Form::kReduced);
    if (!group->reduced) continue;
    for (const Annotation& ann : group->classes)
      EXPECT_TRUE(InEchelonSpan(group->reduced->rows, group->reduced->pivots, ann));
  }
}

const char* kZero = "ERROR: containing zero annotations !";
const char* kCross = "ERROR: These two vectors are NOT independent";

INSTANTIATE_TEST_SUITE_P(
    Z2Algebra, GroupCheck,
    ::testing::Combine(
        ::testing::Values(
            GroupCase{"independent", {{0, 1, 1, 2}, {1}}, {{2, 3}, {3}}, "", 0, "", 0},
            GroupCase{"zero_loop_first", {{0}, {1, 4, 1}}, {{2}, {3}}, kZero, kExitInternal,
                      "Containing zero annotations", kExitInternal},
            GroupCase{"zero_loop_second", {{0}, {1}}, {{2}, {4}}, kZero, kExitInternal, kZero, kExitShortening},
            GroupCase{"dependent_first", {{0}, {1}, {0, 1}}, {{2}}, "ERROR: the loops are NOT independent !",
                      kExitShortening, "ERROR : the loops are NOT independent !", kExitShortening},
            GroupCase{"dependent_second", {{0}}, {{2}, {2, 4}}, "ERROR: the loops are NOT independent !",
                      kExitShortening, "ERROR : the loops are NOT independent !", kExitShortening},
            GroupCase{"first_in_span_of_second", {{0, 1}}, {{0}, {1}}, kCross, kExitShortening, kCross,
                      kExitShortening},
            GroupCase{"second_in_span_of_first", {{0}, {1}}, {{0, 1}, {2}}, kCross, kExitShortening, kCross,
                      kExitShortening}),
        ::testing::Values(Form::kReduced, Form::kShort)),
    testing::CaseAndFormName());

// The class of a loop is the exclusive or of its edges' annotations; two
// lists of classes compare by the subspace they span, not by their entries.
TEST(LoopClasses, ClassesAndTheirSpans) {
  const std::vector<Annotation> edges = Rows({"1000", "0100", "1100", "0010", "0001"});
  EXPECT_EQ(LoopClasses({{0, 1}, {2}, {0, 1, 2}, {}}, edges), Rows({"1100", "1100", "0000", "0000"}));

  struct SpanCase {
    std::vector<Annotation> a, b;
    bool same;
  };
  const SpanCase cases[] = {
      {Rows({"1100", "0010"}), Rows({"1110", "0010"}), true},   // another basis of the same plane
      {Rows({"1100", "0010"}), Rows({"0010", "1100"}), true},   // order does not matter
      {Rows({"1100", "0010"}), Rows({"1100", "0001"}), false},  // planes meeting in a line
      {Rows({"1100", "0010"}), Rows({"1100"}), false},          // a line inside the plane
      {Rows({"1100", "0000"}), Rows({"1100"}), true},           // a zero class adds nothing
      {{}, {}, true},
  };
  for (const SpanCase& c : cases) {
    EXPECT_EQ(SameSpan(c.a, c.b), c.same) << ::testing::PrintToString(c.a) << " " << ::testing::PrintToString(c.b);
    EXPECT_EQ(SameSpan(c.b, c.a), c.same);
  }
}

}  // namespace
}  // namespace loomik
