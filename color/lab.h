#pragma once

#include "color/argb.h"

namespace brisk::color {

/// CIE L*a*b* under D65: l is 0–100, a and b are roughly −128–128.
struct Lab {
  double l = 0.0;
  double a = 0.0;
  double b = 0.0;
};

/// Relative luminance Y (0–100) of a lightness L* (0–100).
double yFromLstar(double lstar);

/// Lightness L* (0–100) of a relative luminance Y (0–100).
double lstarFromY(double y);

/// Lightness L* (0–100) of an sRGB colour.
double lstarFromArgb(Argb argb);

/// The grey with lightness L* (0–100).
Argb argbFromLstar(double lstar);

/// L*a*b* of an sRGB colour; alpha is ignored.
Lab labFromArgb(Argb argb);

/// The opaque sRGB colour nearest to L*a*b*, clamped to the sRGB gamut.
Argb argbFromLab(const Lab& lab);

}  // namespace brisk::color
