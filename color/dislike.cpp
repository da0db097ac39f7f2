/*
 * Rounds each coordinate before testing it, so tone 64.6 counts as 65 and passes, and re-solves
 * matches at tone 70.
 */
#include "color/dislike.h"

#include <cmath>

namespace brisk::color {

bool isDisliked(const Hct& hct) {
  const double hue = std::round(hct.hue());
  return hue >= 90.0 && hue <= 111.0 && std::round(hct.chroma()) > 16.0 && std::round(hct.tone()) < 65.0;
}

Hct fixIfDisliked(const Hct& hct) {
  return isDisliked(hct) ? Hct::from(hct.hue(), hct.chroma(), 70.0) : hct;
}

}  // namespace brisk::color
