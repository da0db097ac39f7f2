#pragma once

#include "color/argb.h"
#include "color/viewing_conditions.h"
#include "color/xyz.h"

namespace brisk::color {

/// Appearance correlates of a colour in the CAM16 model.
struct Cam16 {
  double hue = 0.0;     ///< Hue angle h in degrees, [0, 360).
  double chroma = 0.0;  ///< Chroma C, 0 for greys, up to about 120 inside sRGB.
  double j = 0.0;       ///< Lightness J, 0–100.
  double q = 0.0;       ///< Brightness Q.
  double m = 0.0;       ///< Colourfulness M.
  double s = 0.0;       ///< Saturation s.

  /// The appearance of an sRGB colour (alpha ignored).
  static Cam16 fromArgb(Argb argb, const ViewingConditions& conditions = ViewingConditions::standard());

  /// The appearance of XYZ tristimulus values (Y 0–100).
  static Cam16 fromXyz(const Xyz& xyz, const ViewingConditions& conditions = ViewingConditions::standard());

  /// The appearance with lightness J (0–100), chroma C (>= 0) and hue h (degrees).
  static Cam16 fromJch(double j, double chroma, double hue,
                       const ViewingConditions& conditions = ViewingConditions::standard());

  /// The XYZ that has these lightness, chroma and hue; may lie outside sRGB.
  Xyz xyz(const ViewingConditions& conditions = ViewingConditions::standard()) const;

  /// The sRGB colour that has these lightness, chroma and hue, clamped to the gamut.
  Argb argb(const ViewingConditions& conditions = ViewingConditions::standard()) const;
};

}  // namespace brisk::color
