#include "color/hue_rotation.h"
#include "color/scheme_palettes.h"

namespace brisk::color {
namespace {

constexpr std::array<double, 9> kHues = {0, 41, 61, 101, 131, 181, 251, 301, 360};
constexpr std::array<double, 9> kSecondaryRotations = {18, 15, 10, 12, 15, 18, 15, 12, 12};
constexpr std::array<double, 9> kTertiaryRotations = {35, 30, 20, 25, 30, 35, 30, 25, 25};

}  // namespace

// A saturated primary; secondary and tertiary move a little round the hue circle, by how much
// depending on where the seed sits.
SchemePalettes vibrantPalettes(const Hct& source) {
  const double hue = source.hue();
  return {{hue, 200.0},
          {rotatedHue(hue, kHues, kSecondaryRotations), 24.0},
          {rotatedHue(hue, kHues, kTertiaryRotations), 32.0},
          {hue, 10.0},
          {hue, 12.0}};
}

}  // namespace brisk::color
