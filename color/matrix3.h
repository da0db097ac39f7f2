#pragma once

#include <array>

namespace brisk::color {

/// A column vector of three components.
using Vector3 = std::array<double, 3>;
/// A 3×3 matrix stored as rows.
using Matrix3 = std::array<Vector3, 3>;

/// The product matrix · vector, summing each row left to right.
constexpr Vector3 multiply(const Matrix3& matrix, const Vector3& vector) {
  Vector3 result{};
  for (int row = 0; row < 3; ++row) {
    result[row] = matrix[row][0] * vector[0] + matrix[row][1] * vector[1] + matrix[row][2] * vector[2];
  }
  return result;
}

/// The product a · b.
constexpr Matrix3 multiplyMatrices(const Matrix3& a, const Matrix3& b) {
  Matrix3 result{};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      result[row][column] = a[row][0] * b[0][column] + a[row][1] * b[1][column] + a[row][2] * b[2][column];
    }
  }
  return result;
}

/// The inverse of an invertible matrix, by cofactors.
constexpr Matrix3 inverse(const Matrix3& m) {
  const Matrix3 cofactors = {{
      {m[1][1] * m[2][2] - m[1][2] * m[2][1], m[1][2] * m[2][0] - m[1][0] * m[2][2],
       m[1][0] * m[2][1] - m[1][1] * m[2][0]},
      {m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][0] * m[2][2] - m[0][2] * m[2][0],
       m[0][1] * m[2][0] - m[0][0] * m[2][1]},
      {m[0][1] * m[1][2] - m[0][2] * m[1][1], m[0][2] * m[1][0] - m[0][0] * m[1][2],
       m[0][0] * m[1][1] - m[0][1] * m[1][0]},
  }};
  const double determinant =
      m[0][0] * cofactors[0][0] + m[0][1] * cofactors[0][1] + m[0][2] * cofactors[0][2];
  Matrix3 result{};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) result[row][column] = cofactors[column][row] / determinant;
  }
  return result;
}

}  // namespace brisk::color
