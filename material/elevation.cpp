#include "material/elevation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brisk {
namespace {

constexpr Color kKeyShadow{0x4D000000};
constexpr Color kAmbientShadow{0x26000000};

// Material 3's elevation tokens, as CSS box shadows: a sharp key shadow and a wider ambient one.
constexpr std::array<std::array<BoxShadow, 2>, kMaxElevationLevel> kShadows{{
    {{{kKeyShadow, {0, 1}, 2, 0}, {kAmbientShadow, {0, 1}, 3, 1}}},
    {{{kKeyShadow, {0, 1}, 2, 0}, {kAmbientShadow, {0, 2}, 6, 2}}},
    {{{kKeyShadow, {0, 1}, 3, 0}, {kAmbientShadow, {0, 4}, 8, 3}}},
    {{{kKeyShadow, {0, 2}, 3, 0}, {kAmbientShadow, {0, 6}, 10, 4}}},
    {{{kKeyShadow, {0, 4}, 4, 0}, {kAmbientShadow, {0, 8}, 12, 6}}},
}};

// The canvas blurs with a standard deviation of half the blur radius and keeps three deviations of it.
constexpr double kBlurReachPerRadius = 1.5;

}  // namespace

std::span<const BoxShadow> elevationShadows(int level) {
  if (level <= 0) return {};
  return kShadows[static_cast<std::size_t>(std::min(level, kMaxElevationLevel) - 1)];
}

void paintElevation(Canvas& canvas, const Rect& box, double radius, int level, const Rect& paintedOver) {
  for (const BoxShadow& shadow : elevationShadows(level)) canvas.drawShadow(box, radius, shadow, paintedOver);
}

Rect elevationBounds(const Rect& box, int level) {
  Rect bounds;
  for (const BoxShadow& shadow : elevationShadows(level)) {
    // One pixel more: the blurred mask is rounded out to whole device pixels.
    const double reach = shadow.spreadRadius + std::ceil(shadow.blurRadius * kBlurReachPerRadius) + 1;
    bounds = bounds.united(box.translated(shadow.offset).inflated(reach));
  }
  return bounds;
}

}  // namespace brisk
