#pragma once

#include <map>

#include "color/argb.h"
#include "color/hct.h"

namespace brisk::color {

/// Every tone of one hue and chroma. Tones are solved on first use and cached, so a palette is cheap to
/// query repeatedly but is not safe to query from two threads at once.
class TonalPalette {
 public:
  /// A palette of hue (degrees, any value) and chroma (>= 0).
  TonalPalette(double hue, double chroma) : _hue(hue), _chroma(chroma) {}

  /// The palette of a colour's hue and chroma.
  static TonalPalette fromHct(const Hct& hct) { return TonalPalette(hct.hue(), hct.chroma()); }

  /// Hue in degrees, as given.
  double hue() const { return _hue; }
  /// Chroma, as given; tones that cannot reach it get the most chroma sRGB allows.
  double chroma() const { return _chroma; }

  /// The colour at a tone (L*, 0–100).
  Argb tone(double tone) const;

 private:
  double _hue;
  double _chroma;
  mutable std::map<double, Argb> _cache;
};

}  // namespace brisk::color
