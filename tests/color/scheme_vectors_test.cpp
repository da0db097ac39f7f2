/*
 * Compares generated schemes with exact colours, both from a JSON file of reference schemes and
 * from a few values written out here. Each JSON entry supplies the seed and options for
 * schemeFromSeed, and its roles are then compared as "#RRGGBB" text. That text drops alpha, so a
 * separate test checks opacity.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "color/color_scheme.h"

namespace brisk::color {
namespace {

std::string hexOf(Argb argb) {
  // Holds "#", six digits and the terminating null. Without the mask below, an opaque colour would
  // print eight digits and be cut short.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(argb & 0xffffffu));
  return text;
}

Argb argbFromHex(const std::string& hex) {
  // Skips the "#" and adds full alpha, so "#673AB7" becomes 0xFF673AB7. Text that does not start
  // with a hex digit makes std::stoul throw.
  return 0xff000000u | static_cast<Argb>(std::stoul(hex.substr(1), nullptr, 16));
}

// Reference schemes for six seeds (tonal spot, contrast 0, light and dark), kept beside the test.
constexpr const char* kReferenceSchemes = BRISK_SOURCE_DIR "/tests/color/reference_schemes.json";

TEST(ColorSchemeVectors, every_role_of_every_reference_scheme_matches_exactly) {
  std::ifstream file(kReferenceSchemes);
  ASSERT_TRUE(file) << "cannot open " << kReferenceSchemes;
  const nlohmann::json vectors = nlohmann::json::parse(file);
  ASSERT_FALSE(vectors.empty());
  for (const nlohmann::json& vector : vectors) {
    const std::string seed = vector.at("seed");
    SchemeOptions options;
    options.dark = vector.at("brightness") == "dark";
    options.contrast = vector.at("contrast");
    const std::optional<Variant> variant = variantFromName(vector.at("variant").get<std::string>());
    ASSERT_TRUE(variant) << vector.at("variant");
    options.variant = *variant;

    const ColorScheme scheme = schemeFromSeed(argbFromHex(seed), options);
    const nlohmann::json& roles = vector.at("roles");
    // The count catches a role that only the file has; the loop below catches one that only the
    // table has.
    EXPECT_EQ(roles.size(), kColorRoles.size());
    for (const ColorRole& role : kColorRoles) {
      ASSERT_TRUE(roles.contains(role.name)) << role.name;
      EXPECT_EQ(hexOf(scheme.*role.member), roles.at(std::string(role.name)).get<std::string>())
          << seed << ' ' << vector.at("brightness") << ' ' << role.name;
    }
  }
}

TEST(ColorSchemeVectors, the_app_seed_gives_the_documented_light_colours) {
  const ColorScheme scheme = schemeFromSeed(0xFF673AB7);
  EXPECT_EQ(hexOf(scheme.inversePrimary), "#D3BCFD");
  EXPECT_EQ(hexOf(scheme.surface), "#FEF7FF");
  EXPECT_EQ(hexOf(scheme.onSurface), "#1D1B20");
  EXPECT_EQ(hexOf(scheme.primaryContainer), "#EBDDFF");
  EXPECT_EQ(hexOf(scheme.onPrimaryContainer), "#4F3D74");
  EXPECT_EQ(hexOf(scheme.primary), "#68548E");
}

TEST(ColorSchemeVectors, every_generated_colour_is_opaque) {
  for (const bool dark : {false, true}) {
    // The seed's alpha is 0x80, which must not carry over into the scheme.
    const ColorScheme scheme = schemeFromSeed(0x80123456, {.dark = dark});
    for (const ColorRole& role : kColorRoles) EXPECT_EQ(alpha(scheme.*role.member), 255) << role.name;
  }
}

}  // namespace
}  // namespace brisk::color
