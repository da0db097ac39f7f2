#include "color/dynamic_color.h"

#include <algorithm>
#include <cmath>

#include "color/contrast.h"

namespace brisk::color {
namespace {

struct TonePair {
  double nearer;
  double farther;
};

const DynamicColor& nearerRole(const ToneDeltaPair& pair, bool dark) {
  const bool aIsNearer = pair.polarity == TonePolarity::nearer ||
                         (pair.polarity == TonePolarity::lighter && !dark) ||
                         (pair.polarity == TonePolarity::darker && dark);
  return aIsNearer ? *pair.roleA : *pair.roleB;
}

// The tone a role would take against its background on its own: kept when its curve is already met,
// else the nearest tone that meets it. Below standard contrast, the bare minimum that meets it.
double toneAgainst(const DynamicColor& color, const DynamicScheme& scheme, double backgroundTone) {
  const double ratio = color.contrastCurve.at(scheme.contrastLevel);
  const double wanted = color.tone(scheme);
  if (scheme.contrastLevel >= 0.0 && ratioOfTones(backgroundTone, wanted) >= ratio) return wanted;
  return foregroundTone(backgroundTone, ratio);
}

// Tones that also keep the pair's minimum distance and stay out of the 50–59 band.
TonePair resolvePair(const ToneDeltaPair& pair, const DynamicScheme& scheme, double backgroundTone) {
  const DynamicColor& nearer = nearerRole(pair, scheme.dark);
  const DynamicColor& farther = &nearer == pair.roleA ? *pair.roleB : *pair.roleA;
  const double away = scheme.dark ? 1.0 : -1.0;
  const double delta = pair.delta;

  double nTone = toneAgainst(nearer, scheme, backgroundTone);
  double fTone = toneAgainst(farther, scheme, backgroundTone);
  if ((fTone - nTone) * away < delta) {
    fTone = std::clamp(nTone + delta * away, 0.0, 100.0);
    if ((fTone - nTone) * away < delta) nTone = std::clamp(fTone - delta * away, 0.0, 100.0);
  }

  auto moveNearerOutOfBand = [&] {
    if (away > 0.0) {
      nTone = 60.0;
      fTone = std::max(fTone, nTone + delta * away);
    } else {
      nTone = 49.0;
      fTone = std::min(fTone, nTone + delta * away);
    }
  };
  if (50.0 <= nTone && nTone < 60.0) {
    moveNearerOutOfBand();
  } else if (50.0 <= fTone && fTone < 60.0) {
    if (pair.stayTogether) {
      moveNearerOutOfBand();
    } else {
      fTone = away > 0.0 ? 60.0 : 49.0;
    }
  }
  return {nTone, fTone};
}

// A tone with the ratio against both backgrounds, preferring light when either background wants
// light text.
double toneAgainstBoth(double tone, double ratio, double backgroundA, double backgroundB) {
  const double upper = std::max(backgroundA, backgroundB);
  const double lower = std::min(backgroundA, backgroundB);
  if (ratioOfTones(upper, tone) >= ratio && ratioOfTones(lower, tone) >= ratio) return tone;

  const double lightOption = lighter(upper, ratio);
  const double darkOption = darker(lower, ratio);
  if (tonePrefersLightForeground(backgroundA) || tonePrefersLightForeground(backgroundB)) {
    return lightOption < 0.0 ? 100.0 : lightOption;
  }
  if ((lightOption < 0.0) != (darkOption < 0.0)) return lightOption < 0.0 ? darkOption : lightOption;
  return darkOption < 0.0 ? 0.0 : darkOption;
}

}  // namespace

double DynamicColor::resolvedTone(const DynamicScheme& scheme) const {
  if (!background) return tone(scheme);
  const double backgroundTone = background(scheme)->resolvedTone(scheme);

  if (toneDeltaPair) {
    const TonePair tones = resolvePair(*toneDeltaPair, scheme, backgroundTone);
    return &nearerRole(*toneDeltaPair, scheme.dark) == this ? tones.nearer : tones.farther;
  }

  const double ratio = contrastCurve.at(scheme.contrastLevel);
  double answer = toneAgainst(*this, scheme, backgroundTone);
  if (isBackground && 50.0 <= answer && answer < 60.0) {
    answer = ratioOfTones(49.0, backgroundTone) >= ratio ? 49.0 : 60.0;
  }
  if (!secondBackground) return answer;
  return toneAgainstBoth(answer, ratio, backgroundTone, secondBackground(scheme)->resolvedTone(scheme));
}

Argb DynamicColor::argb(const DynamicScheme& scheme) const {
  return (scheme.*palette).tone(resolvedTone(scheme));
}

double foregroundTone(double backgroundTone, double ratio) {
  const double lighterTone = lighterUnsafe(backgroundTone, ratio);
  const double darkerTone = darkerUnsafe(backgroundTone, ratio);
  const double lighterRatio = ratioOfTones(lighterTone, backgroundTone);
  const double darkerRatio = ratioOfTones(darkerTone, backgroundTone);
  if (tonePrefersLightForeground(backgroundTone)) {
    // When neither side reaches a high ratio and both fall about equally short, stay light rather than
    // flipping to dark for a negligible gain.
    const bool negligibleDifference =
        std::abs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
    return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference ? lighterTone
                                                                                        : darkerTone;
  }
  return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darkerTone : lighterTone;
}

bool tonePrefersLightForeground(double tone) {
  return std::round(tone) < 60.0;
}

}  // namespace brisk::color
