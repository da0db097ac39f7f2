#pragma once

#include "color/argb.h"

namespace brisk::color {

/// A colour as hue, chroma and tone: CAM16 hue and chroma with CIE L* as tone. Always an sRGB colour:
/// the coordinates are those of the stored ARGB, not necessarily those that were asked for.
class Hct {
 public:
  /// The sRGB colour with tone (L*, clamped by the solver to 0–100) and hue (degrees, any value) and the
  /// largest chroma up to the one requested (>= 0) that sRGB can show.
  static Hct from(double hue, double chroma, double tone);

  /// The coordinates of an sRGB colour; alpha is kept.
  static Hct fromArgb(Argb argb);

  /// CAM16 hue in degrees, [0, 360).
  double hue() const { return _hue; }
  /// CAM16 chroma, >= 0.
  double chroma() const { return _chroma; }
  /// L*, 0–100.
  double tone() const { return _tone; }
  /// The colour itself.
  Argb argb() const { return _argb; }

 private:
  explicit Hct(Argb argb);

  Argb _argb;
  double _hue;
  double _chroma;
  double _tone;
};

}  // namespace brisk::color
