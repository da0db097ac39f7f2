#pragma once

#include <cmath>

namespace brisk::color {

/// An angle in degrees brought into [0, 360).
inline double sanitizeDegrees(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  return degrees < 0.0 ? degrees + 360.0 : degrees;
}

/// An angle in whole degrees brought into [0, 360).
constexpr int sanitizeDegrees(int degrees) {
  degrees %= 360;
  return degrees < 0 ? degrees + 360 : degrees;
}

/// Degrees to radians.
constexpr double radiansFromDegrees(double degrees) {
  return degrees * 3.14159265358979323846 / 180.0;
}

/// Radians to degrees.
constexpr double degreesFromRadians(double radians) {
  return radians * 180.0 / 3.14159265358979323846;
}

/// Linear interpolation: start at amount 0, stop at amount 1.
constexpr double lerp(double start, double stop, double amount) {
  return (1.0 - amount) * start + amount * stop;
}

}  // namespace brisk::color
