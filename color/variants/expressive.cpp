/*
 * Builds palettes of fixed chroma from the source's hue alone; its chroma and tone are not read.
 * Secondary and tertiary hues depend on where the source sits in the tables below.
 */
#include "color/hue_rotation.h"
#include "color/scheme_palettes.h"

namespace brisk::color {
namespace {

constexpr std::array<double, 9> kHues = {0, 21, 51, 121, 151, 191, 271, 321, 360};
constexpr std::array<double, 9> kSecondaryRotations = {45, 95, 45, 20, 45, 90, 45, 45, 45};
constexpr std::array<double, 9> kTertiaryRotations = {120, 120, 20, 45, 20, 15, 20, 120, 120};

}  // namespace

// Deliberately unlike the seed: the primary is turned 240° from it.
SchemePalettes expressivePalettes(const Hct& source) {
  const double hue = source.hue();
  // A hue of 200 puts the primary at 440, wrapped to 80, and both neutrals at 215.
  return {{sanitizeDegrees(hue + 240.0), 40.0},
          {rotatedHue(hue, kHues, kSecondaryRotations), 24.0},
          {rotatedHue(hue, kHues, kTertiaryRotations), 32.0},
          {sanitizeDegrees(hue + 15.0), 8.0},
          {sanitizeDegrees(hue + 15.0), 12.0}};
}

}  // namespace brisk::color
