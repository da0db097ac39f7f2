#pragma once

#include <optional>

namespace brisk {

/// The smallest and largest device pixel ratios a window is drawn at. The largest is far beyond any
/// screen's (about 4), and low enough that an 800 × 600 window's buffer stays within memory and within
/// what the canvas can paint.
inline constexpr double kMinDevicePixelRatio = 0.25;
inline constexpr double kMaxDevicePixelRatio = 8.0;
/// The dots per inch of a screen drawn at pixel ratio 1.
inline constexpr double kReferenceDpi = 96.0;

/// The device pixel ratio for a screen of `dotsPerInch`: dots per inch / 96, rounded to a multiple of
/// 0.25, at most kMaxDevicePixelRatio. nullopt when that is below kMinDevicePixelRatio or not a number.
std::optional<double> devicePixelRatioFromDpi(double dotsPerInch);

}  // namespace brisk
