#pragma once

#include "color/argb.h"
#include "color/matrix3.h"

namespace brisk::color {

/// Linear-light sRGB, each component 0–100 (100 is full intensity).
using LinearRgb = Vector3;

/// An 8-bit sRGB channel (0–255) in linear light, 0–100.
double linearized(int channel);

/// A linear component (0–100) as an unrounded sRGB channel value, nominally 0–255.
double delinearizedExact(double linear);

/// A linear component (0–100) as an 8-bit sRGB channel, rounded and clamped to 0–255.
int delinearized(double linear);

/// The linear components of an sRGB colour; alpha is ignored.
LinearRgb linearRgbFromArgb(Argb argb);

/// The opaque sRGB colour nearest to linear components (0–100 each, clamped).
Argb argbFromLinearRgb(const LinearRgb& linear);

}  // namespace brisk::color
