#pragma once

#include <cstdint>

namespace brisk {

/// A straight-alpha sRGB colour, stored as 0xAARRGGBB.
struct Color {
  std::uint32_t argb = 0;

  constexpr Color() = default;
  /// From 0xAARRGGBB, as colour roles and literals are written.
  constexpr Color(std::uint32_t value) : argb(value) {}  // NOLINT: implicit so a role value is a colour

  constexpr int alpha() const { return static_cast<int>(argb >> 24); }
  constexpr int red() const { return static_cast<int>((argb >> 16) & 0xFF); }
  constexpr int green() const { return static_cast<int>((argb >> 8) & 0xFF); }
  constexpr int blue() const { return static_cast<int>(argb & 0xFF); }
  constexpr bool isTransparent() const { return alpha() == 0; }
  constexpr bool isOpaque() const { return alpha() == 0xFF; }

  /// The same colour with its alpha replaced by `opacity` (0–1).
  constexpr Color withOpacity(double opacity) const {
    const auto a = static_cast<std::uint32_t>(opacity * 255.0 + 0.5);
    return Color((argb & 0x00FFFFFFu) | (a << 24));
  }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace brisk
