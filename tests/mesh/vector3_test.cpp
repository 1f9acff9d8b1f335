/*
 * Checks Vector3 on small hand-computed values: operators, the tolerance of ==, and Unitize, whose
 * expected vectors are compared within that tolerance.
 */
#include <gtest/gtest.h>

#include "mesh/Vector3.h"

namespace loomik {
namespace {

TEST(Vector3, ArithmeticAndProducts) {
  const Vector3 a(1, 2, 3), b(4, -5, 6);
  EXPECT_EQ(a + b, Vector3(5, -3, 9));
  EXPECT_EQ(a - b, Vector3(-3, 7, -3));
  EXPECT_EQ(-a, Vector3(-1, -2, -3));
  EXPECT_EQ(2.0 * a, a * 2.0);
  EXPECT_EQ(a / 2.0, Vector3(0.5, 1, 1.5));
  EXPECT_DOUBLE_EQ(a * b, 4 - 10 + 18);
  // The cross product: (2*6 - 3*(-5), 3*4 - 1*6, 1*(-5) - 2*4) = (27, 6, -13).
  EXPECT_EQ(a ^ b, Vector3(27, 6, -13));
  EXPECT_DOUBLE_EQ((a ^ b) * a, 0.0);
  EXPECT_EQ(Vector3(1, 0, 0) ^ Vector3(0, 1, 0), Vector3(0, 0, 1));

  Vector3 c = a;
  c += b;
  c -= a;
  c *= 3;
  c /= 3;
  EXPECT_EQ(c, b);
  c[Vector3::Z] = 7;
  EXPECT_DOUBLE_EQ(c.elt[2], 7);
}

TEST(Vector3, EqualityUsesSquaredDistanceTolerance) {
  EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(5e-7, 0, 0));   // 2.5e-13 < 1e-12
  EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(2e-6, 0, 0));  // 4e-12
  EXPECT_TRUE(Vector3(0, 0, 0) != Vector3(2e-6, 0, 0));
}

TEST(Vector3, Unitize) {
  struct Case {
    Vector3 in, expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{3, 0, 4}, {0.6, 0, 0.8}},
      {{0, 0, -2}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    Vector3 v = c.in;
    Unitize(v);
    EXPECT_EQ(v, c.expected);
  }
  // A vector whose squared length is exactly 1 is not touched (no rounding).
  Vector3 exact(0.6, 0.8, 0);
  // Rounding decides whether 0.6 and 0.8 give a squared length of exactly 1, so the check runs
  // only if they do; elt is compared directly because == on vectors would hide a small change.
  if (SquaredNorm(exact) == 1.0) {
    Unitize(exact);
    EXPECT_EQ(exact.elt[0], 0.6);
    EXPECT_EQ(exact.elt[1], 0.8);
  }
  EXPECT_DOUBLE_EQ(Norm(Vector3(2, 3, 6)), 7.0);
}

}  // namespace
}  // namespace loomik
