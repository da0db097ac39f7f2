#pragma once

#include "color/argb.h"

namespace brisk::color {

/// The sRGB colour with lightness L* `tone` (0–100), CAM16 hue `hue` (degrees, any value, taken modulo 360)
/// and the largest chroma inside sRGB up to `chroma` (>= 0). Greys for chroma < 0.0001 or a tone at
/// the ends. Allocates nothing.
Argb solveHct(double hue, double chroma, double tone);

}  // namespace brisk::color
