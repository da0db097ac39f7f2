#pragma once

#include "color/argb.h"
#include "color/linear_rgb.h"
#include "color/matrix3.h"

namespace brisk::color {

/// CIE 1931 XYZ tristimulus values, scaled so that the white point has Y = 100.
struct Xyz {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

/// The D65 white point, Y = 100.
inline constexpr Xyz kWhitePointD65{95.047, 100.0, 108.883};

/// Linear sRGB (0–100) to XYZ. These exact figures fix every derived hue to the last bit.
inline constexpr Matrix3 kSrgbToXyz = {{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};

/// XYZ to linear sRGB (0–100), the inverse of kSrgbToXyz.
inline constexpr Matrix3 kXyzToSrgb = inverse(kSrgbToXyz);

/// XYZ of linear sRGB.
Xyz xyzFromLinearRgb(const LinearRgb& linear);

/// XYZ of an sRGB colour; alpha is ignored.
Xyz xyzFromArgb(Argb argb);

/// The opaque sRGB colour nearest to XYZ, clamped to the sRGB gamut.
Argb argbFromXyz(const Xyz& xyz);

}  // namespace brisk::color
