/*
 * Defines the colour roles as constant records: a palette member to draw from, a function giving
 * the starting tone for a scheme and, where needed, backgrounds, a contrast curve and a tone pair.
 * Nothing here holds a scheme; the tone and background functions receive it on each call, so one
 * set of records serves every scheme. Roles point at each other by address, sometimes in a circle,
 * as primary and primaryContainer do, which works because the header declares them first and
 * initialisation reads no role's contents. kAll then lists them in a fixed order.
 */
#include "color/material_roles.h"

#include <cmath>

#include "color/dislike.h"

namespace brisk::color::roles {
namespace {

using S = const DynamicScheme&;

// A scheme has one variant, so this and isFidelity are never both true and tone functions may test
// them in either order.
bool isMonochrome(S s) {
  return s.variant == Variant::monochrome;
}

// Fidelity and content keep the seed's own chroma, so their containers follow the seed's tone.
bool isFidelity(S s) {
  return s.variant == Variant::fidelity || s.variant == Variant::content;
}

// Walks the tone away from `tone` until the palette reaches (nearly) the wanted chroma or chroma starts
// falling again; light schemes walk darker, dark schemes lighter.
double toneNearestToChroma(double hue, double chroma, double tone, bool byDecreasingTone) {
  // The returned value is this running tone, not the tone of `closest`, which only steers the
  // loop.
  double answer = tone;
  Hct closest = Hct::from(hue, chroma, tone);
  // The wanted chroma already fits at the starting tone, so no walk is needed.
  if (closest.chroma() >= chroma) return answer;
  double chromaPeak = closest.chroma();
  while (closest.chroma() < chroma) {
    answer += byDecreasingTone ? -1.0 : 1.0;
    const Hct candidate = Hct::from(hue, chroma, answer);
    // Past the peak, further steps would only lose chroma. The step that showed the drop is
    // already counted in `answer`.
    if (chromaPeak > candidate.chroma()) break;
    // The chroma reached may never equal the request exactly, so a gap below 0.4 counts as a hit:
    // for a wanted 30, a candidate of 29.7 ends the walk.
    if (std::abs(candidate.chroma() - chroma) < 0.4) break;
    if (std::abs(candidate.chroma() - chroma) < std::abs(closest.chroma() - chroma)) closest = candidate;
    chromaPeak = std::max(chromaPeak, candidate.chroma());
  }
  return answer;
}

// Each curve holds four contrast ratios, one of which or a value derived from them applies
// according to the scheme's contrast level. Ratios run from 1 (equal tones) to 21 (black on
// white).
constexpr ContrastCurve kAccentCurve{3.0, 4.5, 7.0, 7.0};
constexpr ContrastCurve kOnAccentCurve{4.5, 7.0, 11.0, 21.0};
// A ratio of 1.0 is met by any two tones, so the first two entries put no demand on a container;
// only the later ones do.
constexpr ContrastCurve kContainerCurve{1.0, 1.0, 3.0, 4.5};
constexpr ContrastCurve kOnContainerCurve{3.0, 4.5, 7.0, 11.0};
constexpr ContrastCurve kTextCurve{4.5, 7.0, 11.0, 21.0};

// Both members of a pair carry the same record, container first, so the two roles describe one
// shared constraint. Only addresses are taken, so either role may still be undefined at this
// point. Swapping the arguments would turn the polarity round.
constexpr ToneDeltaPair pairOf(const DynamicColor& container, const DynamicColor& role) {
  return {&container, &role, 10.0, TonePolarity::nearer, false};
}

// The brighter fixed role comes first, matching the lighter polarity; the starting tones, such as
// 90 and 80, already lie the required 10 apart.
constexpr ToneDeltaPair fixedPairOf(const DynamicColor& fixed, const DynamicColor& fixedDim) {
  return {&fixed, &fixedDim, 10.0, TonePolarity::lighter, true};
}

}  // namespace

// Serves directly as the `background` function of many roles, so its signature must match that
// field. Text that reads well on this extreme surface reads at least as well on surfaces further
// from the text's tone.
const DynamicColor* highestSurface(S s) {
  return s.dark ? &surfaceBright : &surfaceDim;
}

// Surfaces ---------------------------------------------------------------------------------------------

constinit const DynamicColor surface{
    .name = "surface",
    .palette = &DynamicScheme::neutral,
    .tone = [](S s) { return s.dark ? 6.0 : 98.0; },
    .isBackground = true,
};

// Equals `surface` in dark schemes (tone 6). In light schemes it darkens from 87 to 75 along the
// curve, and it is the surface that highestSurface picks there.
constinit const DynamicColor surfaceDim{
    .name = "surfaceDim",
    .palette = &DynamicScheme::neutral,
    .tone =
        [](S s) {
          return s.dark ? 6.0 : ContrastCurve{87, 87, 80, 75}.at(s.contrastLevel);
        },
    .isBackground = true,
};

// The mirror of surfaceDim: fixed at 98, like `surface`, in light schemes, and rising from 24 to
// 34 in dark ones, where highestSurface picks it.
constinit const DynamicColor surfaceBright{
    .name = "surfaceBright",
    .palette = &DynamicScheme::neutral,
    .tone =
        [](S s) {
          return s.dark ? ContrastCurve{24, 24, 29, 34}.at(s.contrastLevel) : 98.0;
        },
    .isBackground = true,
};

// The container series starts here and moves towards the text's tone: darker step by step in light
// schemes (100, 96, 94, 92, 90) and lighter in dark ones (4, 10, 12, 17, 22). Keep that order in
// each curve position when changing a tone.
constinit const DynamicColor surfaceContainerLowest{
    .name = "surfaceContainerLowest",
    .palette = &DynamicScheme::neutral,
    .tone =
        [](S s) {
          return s.dark ? ContrastCurve{4, 4, 2, 0}.at(s.contrastLevel) : 100.0;
        },
    .isBackground = true,
};

constinit const DynamicColor surfaceContainerLow{
    .name = "surfaceContainerLow",
    .palette = &DynamicScheme::neutral,
    .tone =
        [](S s) {
          // The scheme's darkness picks a whole curve first, then the contrast level picks the
          // tone from it.
          return (s.dark ? ContrastCurve{10, 10, 11, 12} : ContrastCurve{96, 96, 96, 95}).at(s.contrastLevel);
        },
    .isBackground = true,
};

constinit const DynamicColor surfaceContainer{
    .name = "surfaceContainer",
    .palette = &DynamicScheme::neutral,
    .tone =
        [](S s) {
          return (s.dark ? ContrastCurve{12, 12, 16, 20} : ContrastCurve{94, 94, 92, 90}).at(s.contrastLevel);
        },
    .isBackground = true,
};

constinit const DynamicColor surfaceContainerHigh{
    .name = "surfaceContainerHigh",
    .palette = &DynamicScheme::neutral,
    .tone =
        [](S s) {
          return (s.dark ? ContrastCurve{17, 17, 21, 25} : ContrastCurve{92, 92, 88, 85}).at(s.contrastLevel);
        },
    .isBackground = true,
};

// The last step of the series; its curves also move furthest, by 8 in dark schemes and 10 in light
// ones, so the steps spread out along the curve.
constinit const DynamicColor surfaceContainerHighest{
    .name = "surfaceContainerHighest",
    .palette = &DynamicScheme::neutral,
    .tone =
        [](S s) {
          return (s.dark ? ContrastCurve{22, 22, 26, 30} : ContrastCurve{90, 90, 84, 80}).at(s.contrastLevel);
        },
    .isBackground = true,
};

// Tone 10 on a light surfaceDim of 87 has a ratio of about 12.2, well over the curve's second
// value of 7.0.
constinit const DynamicColor onSurface{
    .name = "onSurface",
    .palette = &DynamicScheme::neutral,
    .tone = [](S s) { return s.dark ? 90.0 : 10.0; },
    .background = highestSurface,
    .contrastCurve = kTextCurve,
};

// Names no background or curve, so its record asks for no contrast of its own.
constinit const DynamicColor surfaceVariant{
    .name = "surfaceVariant",
    .palette = &DynamicScheme::neutralVariant,
    .tone = [](S s) { return s.dark ? 30.0 : 90.0; },
    .isBackground = true,
};

// Softer than onSurface in both tone and curve: 30 on a surfaceDim of 87 gives about 6.7, enough
// for 4.5 but not for the 7.0 that kTextCurve has in the same place.
constinit const DynamicColor onSurfaceVariant{
    .name = "onSurfaceVariant",
    .palette = &DynamicScheme::neutralVariant,
    .tone = [](S s) { return s.dark ? 80.0 : 30.0; },
    .background = highestSurface,
    .contrastCurve = {3.0, 4.5, 7.0, 11.0},
};

// Flips the scheme's lightness: light in dark schemes, dark in light ones. Roles drawn on it must
// name it as background instead of using highestSurface.
constinit const DynamicColor inverseSurface{
    .name = "inverseSurface",
    .palette = &DynamicScheme::neutral,
    .tone = [](S s) { return s.dark ? 90.0 : 20.0; },
};

constinit const DynamicColor inverseOnSurface{
    .name = "inverseOnSurface",
    .palette = &DynamicScheme::neutral,
    .tone = [](S s) { return s.dark ? 20.0 : 95.0; },
    .background = [](S) { return &inverseSurface; },
    .contrastCurve = kTextCurve,
};

// Tone 50 on a surfaceDim of 87 gives about 3.2, just above the curve's second value of 3.0; a
// lighter tone would soon miss it.
constinit const DynamicColor outline{
    .name = "outline",
    .palette = &DynamicScheme::neutralVariant,
    .tone = [](S s) { return s.dark ? 60.0 : 50.0; },
    .background = highestSurface,
    .contrastCurve = {1.5, 3.0, 4.5, 7.0},
};

// Starts close to the surface, with 80 on 87 giving only about 1.2. The leading 1.0 entries allow
// that; the later ones demand a clearer line.
constinit const DynamicColor outlineVariant{
    .name = "outlineVariant",
    .palette = &DynamicScheme::neutralVariant,
    .tone = [](S s) { return s.dark ? 30.0 : 80.0; },
    .background = highestSurface,
    .contrastCurve = {1.0, 1.0, 3.0, 4.5},
};

// Tone 0 is black whatever the palette's hue or chroma, so the choice of palette has no visible
// effect here.
constinit const DynamicColor shadow{
    .name = "shadow",
    .palette = &DynamicScheme::neutral,
    .tone = [](S) { return 0.0; },
};

constinit const DynamicColor scrim{
    .name = "scrim",
    .palette = &DynamicScheme::neutral,
    .tone = [](S) { return 0.0; },
};

// Shares the palette and usual tones of `primary` but has no monochrome case, curve or pair. It
// therefore stays at 80 or 40 where `primary` goes to 100 or 0.
constinit const DynamicColor surfaceTint{
    .name = "surfaceTint",
    .palette = &DynamicScheme::primary,
    .tone = [](S s) { return s.dark ? 80.0 : 40.0; },
    .isBackground = true,
};

// Primary ----------------------------------------------------------------------------------------------

constinit const DynamicColor primary{
    .name = "primary",
    .palette = &DynamicScheme::primary,
    .tone = [](S s) { return isMonochrome(s) ? (s.dark ? 100.0 : 0.0) : (s.dark ? 80.0 : 40.0); },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kAccentCurve,
    .toneDeltaPair = pairOf(primaryContainer, primary),
};

// Each tone answers the matching branch of `primary`: in monochrome 10 on 100 or 90 on 0,
// otherwise 20 on 80 or 100 on 40. Change both roles together.
constinit const DynamicColor onPrimary{
    .name = "onPrimary",
    .palette = &DynamicScheme::primary,
    .tone = [](S s) { return isMonochrome(s) ? (s.dark ? 10.0 : 90.0) : (s.dark ? 20.0 : 100.0); },
    .background = [](S) { return &primary; },
    .contrastCurve = kOnAccentCurve,
};

constinit const DynamicColor primaryContainer{
    .name = "primaryContainer",
    .palette = &DynamicScheme::primary,
    .tone =
        [](S s) {
          // The seed's tone is used in light and dark schemes alike, so this container does not
          // flip with the scheme.
          if (isFidelity(s)) return s.source.tone();
          return isMonochrome(s) ? (s.dark ? 85.0 : 25.0) : (s.dark ? 30.0 : 90.0);
        },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kContainerCurve,
    .toneDeltaPair = pairOf(primaryContainer, primary),
};

constinit const DynamicColor onPrimaryContainer{
    .name = "onPrimaryContainer",
    .palette = &DynamicScheme::primary,
    .tone =
        [](S s) {
          // Calls the container's tone function directly, which yields its starting tone before
          // any contrast or pair rule. The seed may have any tone, so no fixed pair of light and
          // dark values would do here.
          if (isFidelity(s)) return foregroundTone(primaryContainer.tone(s), 4.5);
          return isMonochrome(s) ? (s.dark ? 0.0 : 100.0) : (s.dark ? 90.0 : 30.0);
        },
    .background = [](S) { return &primaryContainer; },
    .contrastCurve = kOnContainerCurve,
};

// Takes the tones of `primary` from the opposite scheme, since it sits on inverseSurface: 80 on 20
// in light schemes, 40 on 90 in dark ones.
constinit const DynamicColor inversePrimary{
    .name = "inversePrimary",
    .palette = &DynamicScheme::primary,
    .tone = [](S s) { return s.dark ? 40.0 : 80.0; },
    .background = [](S) { return &inverseSurface; },
    .contrastCurve = kAccentCurve,
};

// Secondary --------------------------------------------------------------------------------------------

constinit const DynamicColor secondary{
    .name = "secondary",
    .palette = &DynamicScheme::secondary,
    .tone = [](S s) { return s.dark ? 80.0 : 40.0; },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kAccentCurve,
    .toneDeltaPair = pairOf(secondaryContainer, secondary),
};

// Unlike onPrimary, the light monochrome tone is 100, because `secondary` keeps its usual 40 in
// monochrome instead of dropping to 0.
constinit const DynamicColor onSecondary{
    .name = "onSecondary",
    .palette = &DynamicScheme::secondary,
    .tone = [](S s) { return isMonochrome(s) ? (s.dark ? 10.0 : 100.0) : (s.dark ? 20.0 : 100.0); },
    .background = [](S) { return &secondary; },
    .contrastCurve = kOnAccentCurve,
};

constinit const DynamicColor secondaryContainer{
    .name = "secondaryContainer",
    .palette = &DynamicScheme::secondary,
    .tone =
        [](S s) {
          const double wanted = s.dark ? 30.0 : 90.0;
          // Only the light tone differs from `wanted` here, 85 against 90.
          if (isMonochrome(s)) return s.dark ? 30.0 : 85.0;
          if (!isFidelity(s)) return wanted;
          // The walk starts at 90 and goes darker in light schemes, or starts at 30 and goes
          // lighter in dark ones, so it heads for the middle tones. It builds a colour per step,
          // which makes this the costliest tone function here.
          return toneNearestToChroma(s.secondary.hue(), s.secondary.chroma(), wanted, !s.dark);
        },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kContainerCurve,
    .toneDeltaPair = pairOf(secondaryContainer, secondary),
};

constinit const DynamicColor onSecondaryContainer{
    .name = "onSecondaryContainer",
    .palette = &DynamicScheme::secondary,
    .tone =
        [](S s) {
          if (isMonochrome(s)) return s.dark ? 90.0 : 10.0;
          // Runs the container's chroma walk again to get its starting tone, so the text follows
          // wherever that walk ended.
          if (isFidelity(s)) return foregroundTone(secondaryContainer.tone(s), 4.5);
          return s.dark ? 90.0 : 30.0;
        },
    .background = [](S) { return &secondaryContainer; },
    .contrastCurve = kOnContainerCurve,
};

// Tertiary ---------------------------------------------------------------------------------------------

constinit const DynamicColor tertiary{
    .name = "tertiary",
    .palette = &DynamicScheme::tertiary,
    .tone = [](S s) { return isMonochrome(s) ? (s.dark ? 90.0 : 25.0) : (s.dark ? 80.0 : 40.0); },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kAccentCurve,
    .toneDeltaPair = pairOf(tertiaryContainer, tertiary),
};

// In monochrome the pairs are 10 on 90 and 90 on 25, following the tones that `tertiary` takes
// there.
constinit const DynamicColor onTertiary{
    .name = "onTertiary",
    .palette = &DynamicScheme::tertiary,
    .tone = [](S s) { return isMonochrome(s) ? (s.dark ? 10.0 : 90.0) : (s.dark ? 20.0 : 100.0); },
    .background = [](S) { return &tertiary; },
    .contrastCurve = kOnAccentCurve,
};

constinit const DynamicColor tertiaryContainer{
    .name = "tertiaryContainer",
    .palette = &DynamicScheme::tertiary,
    .tone =
        [](S s) {
          // With white text, tone 49 gives a ratio of about 4.65, while 50 would give about 4.48
          // and miss 4.5.
          if (isMonochrome(s)) return s.dark ? 60.0 : 49.0;
          if (!isFidelity(s)) return s.dark ? 30.0 : 90.0;
          // Combines the tertiary palette's hue and chroma with the seed's tone. Only the tone of
          // the adjusted colour is kept, since hue and chroma come from the palette member.
          return fixIfDisliked(Hct::from(s.tertiary.hue(), s.tertiary.chroma(), s.source.tone())).tone();
        },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kContainerCurve,
    .toneDeltaPair = pairOf(tertiaryContainer, tertiary),
};

constinit const DynamicColor onTertiaryContainer{
    .name = "onTertiaryContainer",
    .palette = &DynamicScheme::tertiary,
    .tone =
        [](S s) {
          // Black on 60 in dark schemes and white on 49 in light ones; the container's monochrome
          // tones are mid-range, so the text goes to the extremes.
          if (isMonochrome(s)) return s.dark ? 0.0 : 100.0;
          if (isFidelity(s)) return foregroundTone(tertiaryContainer.tone(s), 4.5);
          return s.dark ? 90.0 : 30.0;
        },
    .background = [](S) { return &tertiaryContainer; },
    .contrastCurve = kOnContainerCurve,
};

// Error ------------------------------------------------------------------------------------------------

constinit const DynamicColor error{
    .name = "error",
    .palette = &DynamicScheme::error,
    .tone = [](S s) { return s.dark ? 80.0 : 40.0; },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kAccentCurve,
    .toneDeltaPair = pairOf(errorContainer, error),
};

constinit const DynamicColor onError{
    .name = "onError",
    .palette = &DynamicScheme::error,
    .tone = [](S s) { return s.dark ? 20.0 : 100.0; },
    .background = [](S) { return &error; },
    .contrastCurve = kOnAccentCurve,
};

// Has no fidelity or monochrome case, so the seed's tone never reaches the error container and its
// starting tone depends on darkness alone.
constinit const DynamicColor errorContainer{
    .name = "errorContainer",
    .palette = &DynamicScheme::error,
    .tone = [](S s) { return s.dark ? 30.0 : 90.0; },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kContainerCurve,
    .toneDeltaPair = pairOf(errorContainer, error),
};

// Monochrome changes only the light tone, from 30 to 10; dark schemes use 90 either way.
constinit const DynamicColor onErrorContainer{
    .name = "onErrorContainer",
    .palette = &DynamicScheme::error,
    .tone = [](S s) { return isMonochrome(s) ? (s.dark ? 90.0 : 10.0) : (s.dark ? 90.0 : 30.0); },
    .background = [](S) { return &errorContainer; },
    .contrastCurve = kOnContainerCurve,
};

// Fixed roles keep the same tones in light and dark schemes ----------------------------------------------

constinit const DynamicColor primaryFixed{
    .name = "primaryFixed",
    .palette = &DynamicScheme::primary,
    .tone = [](S s) { return isMonochrome(s) ? 40.0 : 90.0; },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kContainerCurve,
    .toneDeltaPair = fixedPairOf(primaryFixed, primaryFixedDim),
};

// Its starting tone ignores darkness, but highestSurface does not, so the surface it is measured
// against still changes between light and dark schemes.
constinit const DynamicColor primaryFixedDim{
    .name = "primaryFixedDim",
    .palette = &DynamicScheme::primary,
    .tone = [](S s) { return isMonochrome(s) ? 30.0 : 80.0; },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kContainerCurve,
    .toneDeltaPair = fixedPairOf(primaryFixed, primaryFixedDim),
};

// Must read on both fixed tones, and which one is harder depends on the variant. Usually it is the
// dim one: 10 on 80 gives about 10.1, on 90 about 13.3. In monochrome it is the other: 100 on 40
// gives about 6.5, on 30 about 9.3.
constinit const DynamicColor onPrimaryFixed{
    .name = "onPrimaryFixed",
    .palette = &DynamicScheme::primary,
    .tone = [](S s) { return isMonochrome(s) ? 100.0 : 10.0; },
    .background = [](S) { return &primaryFixedDim; },
    .secondBackground = [](S) { return &primaryFixed; },
    .contrastCurve = kTextCurve,
};

// A quieter text tone on the same two backgrounds: 30 on 80 gives about 5.5, so it uses the milder
// container curve.
constinit const DynamicColor onPrimaryFixedVariant{
    .name = "onPrimaryFixedVariant",
    .palette = &DynamicScheme::primary,
    .tone = [](S s) { return isMonochrome(s) ? 90.0 : 30.0; },
    .background = [](S) { return &primaryFixedDim; },
    .secondBackground = [](S) { return &primaryFixed; },
    .contrastCurve = kOnContainerCurve,
};

// Stays light in monochrome (80, with 70 for the dim role), whereas the primary and tertiary fixed
// roles turn dark there. The text roles on it therefore stay dark too.
constinit const DynamicColor secondaryFixed{
    .name = "secondaryFixed",
    .palette = &DynamicScheme::secondary,
    .tone = [](S s) { return isMonochrome(s) ? 80.0 : 90.0; },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kContainerCurve,
    .toneDeltaPair = fixedPairOf(secondaryFixed, secondaryFixedDim),
};

constinit const DynamicColor secondaryFixedDim{
    .name = "secondaryFixedDim",
    .palette = &DynamicScheme::secondary,
    .tone = [](S s) { return isMonochrome(s) ? 70.0 : 80.0; },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kContainerCurve,
    .toneDeltaPair = fixedPairOf(secondaryFixed, secondaryFixedDim),
};

// One tone serves all variants because the backgrounds stay light; the tightest case, 10 on the
// monochrome 70, gives about 7.5.
constinit const DynamicColor onSecondaryFixed{
    .name = "onSecondaryFixed",
    .palette = &DynamicScheme::secondary,
    .tone = [](S) { return 10.0; },
    .background = [](S) { return &secondaryFixedDim; },
    .secondBackground = [](S) { return &secondaryFixed; },
    .contrastCurve = kTextCurve,
};

// Monochrome needs the darker 25: on the dim tone 70 it gives about 4.9, while 30 would give about
// 4.1, below the curve's 4.5.
constinit const DynamicColor onSecondaryFixedVariant{
    .name = "onSecondaryFixedVariant",
    .palette = &DynamicScheme::secondary,
    .tone = [](S s) { return isMonochrome(s) ? 25.0 : 30.0; },
    .background = [](S) { return &secondaryFixedDim; },
    .secondBackground = [](S) { return &secondaryFixed; },
    .contrastCurve = kOnContainerCurve,
};

constinit const DynamicColor tertiaryFixed{
    .name = "tertiaryFixed",
    .palette = &DynamicScheme::tertiary,
    .tone = [](S s) { return isMonochrome(s) ? 40.0 : 90.0; },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kContainerCurve,
    .toneDeltaPair = fixedPairOf(tertiaryFixed, tertiaryFixedDim),
};

// Stays 10 below tertiaryFixed in both cases, 80 under 90 and 30 under 40, as their shared pair
// asks.
constinit const DynamicColor tertiaryFixedDim{
    .name = "tertiaryFixedDim",
    .palette = &DynamicScheme::tertiary,
    .tone = [](S s) { return isMonochrome(s) ? 30.0 : 80.0; },
    .isBackground = true,
    .background = highestSurface,
    .contrastCurve = kContainerCurve,
    .toneDeltaPair = fixedPairOf(tertiaryFixed, tertiaryFixedDim),
};

// Switches to white in monochrome, where both tertiary fixed backgrounds are dark.
constinit const DynamicColor onTertiaryFixed{
    .name = "onTertiaryFixed",
    .palette = &DynamicScheme::tertiary,
    .tone = [](S s) { return isMonochrome(s) ? 100.0 : 10.0; },
    .background = [](S) { return &tertiaryFixedDim; },
    .secondBackground = [](S) { return &tertiaryFixed; },
    .contrastCurve = kTextCurve,
};

// In monochrome 90 on tertiaryFixed's 40 gives about 5.0, the tighter of its two backgrounds
// there.
constinit const DynamicColor onTertiaryFixedVariant{
    .name = "onTertiaryFixedVariant",
    .palette = &DynamicScheme::tertiary,
    .tone = [](S s) { return isMonochrome(s) ? 90.0 : 30.0; },
    .background = [](S) { return &tertiaryFixedDim; },
    .secondBackground = [](S) { return &tertiaryFixed; },
    .contrastCurve = kOnContainerCurve,
};

// Callers may match entries to ColorScheme members by position, so keep the order when adding a
// role and raise the size here and in the header. Too few entries would still compile and leave
// null pointers at the end.
const std::array<const DynamicColor*, 47> kAll = {
    &primary,
    &onPrimary,
    &primaryContainer,
    &onPrimaryContainer,
    &primaryFixed,
    &primaryFixedDim,
    &onPrimaryFixed,
    &onPrimaryFixedVariant,
    &secondary,
    &onSecondary,
    &secondaryContainer,
    &onSecondaryContainer,
    &secondaryFixed,
    &secondaryFixedDim,
    &onSecondaryFixed,
    &onSecondaryFixedVariant,
    &tertiary,
    &onTertiary,
    &tertiaryContainer,
    &onTertiaryContainer,
    &tertiaryFixed,
    &tertiaryFixedDim,
    &onTertiaryFixed,
    &onTertiaryFixedVariant,
    &error,
    &onError,
    &errorContainer,
    &onErrorContainer,
    &surface,
    &onSurface,
    &surfaceVariant,
    &onSurfaceVariant,
    &surfaceDim,
    &surfaceBright,
    &surfaceContainerLowest,
    &surfaceContainerLow,
    &surfaceContainer,
    &surfaceContainerHigh,
    &surfaceContainerHighest,
    &outline,
    &outlineVariant,
    &inverseSurface,
    &inverseOnSurface,
    &inversePrimary,
    &shadow,
    &scrim,
    &surfaceTint,
};

}  // namespace brisk::color::roles
