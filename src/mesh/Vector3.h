/*
 * Provides the small vector arithmetic used for mesh geometry. The compound assignments change a
 * vector in place, and the binary operators for sums and scaling apply them to a copy of an
 * operand. Multiplication of two vectors is the dot product, on which the norms, the tolerant
 * equality and the scaling to unit length are built.
 */
#pragma once

#include <cmath>

namespace loomik {

using RealTypeForVector3 = double;

/// A 3-vector of doubles: positions, directions and normals.
struct Vector3 {
  enum Axis { X = 0, Y = 1, Z = 2, W = 3 };

  RealTypeForVector3 elt[3];

  // The defaults make Vector3() the zero vector and also let a single number convert implicitly,
  // so 2.0 becomes (2, 0, 0).
  Vector3(RealTypeForVector3 x = 0, RealTypeForVector3 y = 0, RealTypeForVector3 z = 0)
      : elt{x, y, z} {}

  // The index is not checked; it must be 0, 1 or 2.
  RealTypeForVector3& operator[](int i) { return elt[i]; }
  const RealTypeForVector3& operator[](int i) const { return elt[i]; }

  void Set(RealTypeForVector3 x, RealTypeForVector3 y, RealTypeForVector3 z) {
    elt[0] = x;
    elt[1] = y;
    elt[2] = z;
  }

  Vector3& operator+=(const Vector3& v) {
    for (int i = 0; i < 3; ++i) elt[i] += v.elt[i];
    return *this;
  }
  Vector3& operator-=(const Vector3& v) {
    for (int i = 0; i < 3; ++i) elt[i] -= v.elt[i];
    return *this;
  }
  Vector3& operator*=(RealTypeForVector3 s) {
    // The factor is passed by value, so scaling a vector by one of its own components still uses
    // the old value throughout.
    for (double& c : elt) c *= s;
    return *this;
  }
  Vector3& operator/=(RealTypeForVector3 s) {
    for (double& c : elt) c /= s;
    return *this;
  }
};

inline Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
inline Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
inline Vector3 operator-(const Vector3& a) { return Vector3(-a[0], -a[1], -a[2]); }
inline Vector3 operator*(Vector3 a, RealTypeForVector3 s) { return a *= s; }
inline Vector3 operator*(RealTypeForVector3 s, Vector3 a) { return a *= s; }
inline Vector3 operator/(Vector3 a, RealTypeForVector3 s) { return a /= s; }

/// Dot product.
inline RealTypeForVector3 operator*(const Vector3& a, const Vector3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

/// Cross product.
inline Vector3 operator^(const Vector3& a, const Vector3& b) {
  // Swapping the operands flips the sign: x ^ y is z, and y ^ x is -z. In C++ ^ binds more loosely
  // than +, * and ==, so mixed expressions need parentheses.
  return Vector3(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}

inline RealTypeForVector3 SquaredNorm(const Vector3& v) { return v * v; }
inline RealTypeForVector3 Norm(const Vector3& v) { return std::sqrt(SquaredNorm(v)); }

/// Equal when the squared distance is below 1e-12.
inline bool operator==(const Vector3& a, const Vector3& b) { return SquaredNorm(a - b) < 1e-12; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

/// Scales v to unit length in place; a zero vector, or one whose squared
/// length is exactly 1, is left unchanged.
inline void Unitize(Vector3& v) {
  const RealTypeForVector3 n2 = SquaredNorm(v);
  // The zero test prevents a division by zero. For (3, 0, 4), n2 is 25 and the result is (0.6, 0,
  // 0.8).
  if (n2 != 1.0 && n2 != 0.0) v /= std::sqrt(n2);
}

}  // namespace loomik
