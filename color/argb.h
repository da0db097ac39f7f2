#pragma once

#include <cstdint>

namespace brisk::color {

/// A colour packed as 0xAARRGGBB, 8 bits per channel, sRGB encoded.
using Argb = std::uint32_t;

/// Alpha channel, 0–255.
constexpr int alpha(Argb argb) {
  return static_cast<int>((argb >> 24) & 0xffu);
}
/// Red channel, 0–255.
constexpr int red(Argb argb) {
  return static_cast<int>((argb >> 16) & 0xffu);
}
/// Green channel, 0–255.
constexpr int green(Argb argb) {
  return static_cast<int>((argb >> 8) & 0xffu);
}
/// Blue channel, 0–255.
constexpr int blue(Argb argb) {
  return static_cast<int>(argb & 0xffu);
}

/// An opaque colour from channels 0–255 (values outside are masked to 8 bits).
constexpr Argb argbFromRgb(int red, int green, int blue) {
  return 0xff000000u | ((static_cast<Argb>(red) & 0xffu) << 16) | ((static_cast<Argb>(green) & 0xffu) << 8) |
         (static_cast<Argb>(blue) & 0xffu);
}

}  // namespace brisk::color
