#pragma once

#include "color/matrix3.h"
#include "color/xyz.h"

namespace brisk::color {

/// The environment a colour is seen in, with the CAM16 parameters derived from it.
struct ViewingConditions {
  double n = 0.0;       ///< Background luminance relative to white, Yb / Yw.
  double aw = 0.0;      ///< Achromatic response of the white point.
  double nbb = 0.0;     ///< Background induction factor.
  double ncb = 0.0;     ///< Chromatic induction factor.
  double c = 0.0;       ///< Impact of the surround.
  double nc = 0.0;      ///< Chromatic induction of the surround.
  Vector3 rgbD{};       ///< Degree-of-adaptation gains per cone response.
  double fl = 0.0;      ///< Luminance-level adaptation factor.
  double flRoot = 0.0;  ///< fl^0.25.
  double z = 0.0;       ///< Base exponential nonlinearity.

  /// Conditions for a white point, an adapting luminance (cd/m²), a background lightness L* (0–100,
  /// raised to at least 0.1), a surround (0 dark … 2 average) and whether the illuminant is discounted.
  static ViewingConditions make(const Xyz& whitePoint, double adaptingLuminance, double backgroundLstar,
                                double surround, bool discountingIlluminant);

  /// D65 white, adapting luminance 200/π · Y(L* 50)/100, background L* 50, average surround,
  /// illuminant not discounted. HCT is defined under these.
  static const ViewingConditions& standard();
};

/// XYZ to CAM16 cone responses.
inline constexpr Matrix3 kXyzToCam16Rgb = {{
    {0.401288, 0.650173, -0.051461},
    {-0.250268, 1.204414, 0.045854},
    {-0.002079, 0.048952, 0.953127},
}};

/// CAM16 cone responses to XYZ.
inline constexpr Matrix3 kCam16RgbToXyz = {{
    {1.8620678, -1.0112547, 0.14918678},
    {0.38752654, 0.62144744, -0.00897398},
    {-0.01584150, -0.03412294, 1.0499644},
}};

}  // namespace brisk::color
