#pragma once

#include <vector>

#include "color/hct.h"

namespace brisk::color {

/// Warm and cool relations around one colour: every hue at the colour's chroma and tone, ranked by a
/// temperature estimated from L*a*b*. Building one solves 361 colours; keep it while you need it.
class ColorTemperature {
 public:
  explicit ColorTemperature(const Hct& input);

  /// Temperature estimate of a colour: below 0 is cool, above 0 is warm; roughly −0.5–2.
  static double rawTemperature(const Hct& hct);

  /// Where a colour's temperature falls between the coldest (0) and the warmest (1) colour of this
  /// chroma and tone; 0.5 when they are equally warm.
  double relativeTemperature(const Hct& hct) const;

  /// The colour of this chroma and tone on the other side of the warm/cool divide whose relative
  /// temperature mirrors the input's.
  Hct complement() const;

  /// `count` colours (>= 1) that step evenly in temperature around the hue circle, cut into `divisions`
  /// (>= 1) steps; the input sits in the middle, cooler-side colours before it.
  std::vector<Hct> analogousColors(int count, int divisions) const;

 private:
  const Hct& atHue(double hue) const;

  Hct _input;
  std::vector<Hct> _byHue;  // index = whole degree, 0–360
  double _coldestTemperature = 0.0;
  double _warmestTemperature = 0.0;
  double _coldestHue = 0.0;
  double _warmestHue = 0.0;
};

}  // namespace brisk::color
