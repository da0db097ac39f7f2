/*
 * Checks rules that hold across whole families of colour schemes, where scheme_vectors_test.cpp
 * compares exact colours. The contrast tests build a DynamicScheme and resolve DynamicColor roles
 * against it, because they need each role's background and contrast curve. The other scheme tests
 * call schemeFromSeed and read the finished ColorScheme through the member pointers in
 * kColorRoles. That table and roles::kAll must list the same roles in the same order, which a test
 * near the end checks. The loops cover many combinations, so failure messages carry the role,
 * variant or seed needed to find the failing one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "color/color_scheme.h"
#include "color/contrast.h"
#include "color/lab.h"
#include "color/material_roles.h"

namespace brisk::color {
namespace {

// Besides ordinary colours the list holds pure blue and green, and white and black, which have no
// hue of their own and sit at the two ends of the tone range.
constexpr Argb kSeeds[] = {0xff673ab7, 0xff0000ff, 0xffb3261e, 0xff4285f4,
                           0xff00ff00, 0xff95884b, 0xffffffff, 0xff000000};
// List each variant once: every_variant_gives_its_own_scheme expects as many distinct schemes as
// there are entries, so a duplicate would fail it.
constexpr Variant kVariants[] = {Variant::tonalSpot,  Variant::neutral,  Variant::vibrant,
                                 Variant::expressive, Variant::fidelity, Variant::content,
                                 Variant::monochrome, Variant::rainbow,  Variant::fruitSalad};

// The prefix test misses inverseOnSurface, whose "On" comes later, so it is named here. Callers
// dereference the role's background unchecked, so a role accepted here must have one.
bool isOnRole(const DynamicColor& color) {
  return color.name.starts_with("on") || color.name == "inverseOnSurface";
}

// Only lightness counts, so two colours of equal L* give the lowest ratio however different their
// hues.
double ratioOfColors(Argb a, Argb b) {
  return ratioOfTones(lstarFromArgb(a), lstarFromArgb(b));
}

// The contrast a foreground reaches against one background, and what it should reach: the curve's ratio, or
// the best black or white can do when no tone reaches it.
void expectCurveMet(const DynamicColor& role, const DynamicColor& background, const DynamicScheme& scheme) {
  const Argb foreground = role.argb(scheme);
  const Argb backdrop = background.argb(scheme);
  // For example, by the WCAG formula a backdrop of tone 50 reaches about 4.5 against white and 4.7
  // against black. A curve asking for 7 is then lowered to 4.7, and the check passes from 4.6 up.
  const double reachable = std::max(ratioOfColors(backdrop, 0xff000000), ratioOfColors(backdrop, 0xffffffff));
  const double wanted = std::min(role.contrastCurve.at(scheme.contrastLevel), reachable);
  // 0.1 allows for the rule that keeps light text when dark text would gain less than that.
  EXPECT_GE(ratioOfColors(foreground, backdrop), wanted - 0.1)
      << role.name << " on " << background.name << " variant " << nameOf(scheme.variant) << " dark "
      << scheme.dark << " seed " << std::hex << scheme.source.argb();
}

TEST(ColorSchemeRules, at_contrast_1_every_on_role_meets_its_curve_against_its_backgrounds) {
  for (const Argb seed : kSeeds) {
    for (const Variant variant : kVariants) {
      for (const bool dark : {false, true}) {
        const DynamicScheme scheme(Hct::fromArgb(seed), {.dark = dark, .contrast = 1.0, .variant = variant});
        for (const DynamicColor* role : roles::kAll) {
          if (!isOnRole(*role)) continue;
          expectCurveMet(*role, *role->background(scheme), scheme);
          // A role may lie on either of two surfaces and has to be readable on both. The second is
          // optional, so it is tested before it is called.
          if (role->secondBackground) expectCurveMet(*role, *role->secondBackground(scheme), scheme);
        }
      }
    }
  }
}

TEST(ColorSchemeRules, at_contrast_minus_1_on_roles_contrast_less_than_at_standard_contrast) {
  for (const Argb seed : kSeeds) {
    for (const bool dark : {false, true}) {
      const DynamicScheme standard(Hct::fromArgb(seed), {.dark = dark, .contrast = 0.0});
      const DynamicScheme reduced(Hct::fromArgb(seed), {.dark = dark, .contrast = -1.0});
      double standardTotal = 0.0;
      double reducedTotal = 0.0;
      for (const DynamicColor* role : roles::kAll) {
        if (!isOnRole(*role)) continue;
        // Each scheme resolves its own background, since the backdrop may change with the contrast
        // level as well as the text.
        const double standardRatio =
            ratioOfColors(role->argb(standard), role->background(standard)->argb(standard));
        const double reducedRatio =
            ratioOfColors(role->argb(reduced), role->background(reduced)->argb(reduced));
        EXPECT_LE(reducedRatio, standardRatio + 0.05) << role->name << " seed " << std::hex << seed;
        // The low end of the curve is still a floor: reduced contrast may not fall below what the
        // role asks for at -1.
        EXPECT_GE(reducedRatio, role->contrastCurve.low - 0.1) << role->name << " seed " << std::hex << seed;
        standardTotal += standardRatio;
        reducedTotal += reducedRatio;
      }
      // The checks per role would also pass if lowering the contrast changed nothing. The sum
      // rules that out: a standard total of 100 must drop below 80.
      EXPECT_LT(reducedTotal, standardTotal * 0.8) << std::hex << seed;
    }
  }
}

TEST(ColorSchemeRules, surface_containers_step_away_from_the_surface_at_every_contrast_level) {
  // These are positions in kColorRoles, so a role inserted before them shifts the chain. The two
  // name checks below then stop the test before it compares the wrong roles.
  const ColorRole* chain[] = {&kColorRoles[34], &kColorRoles[35], &kColorRoles[36], &kColorRoles[37],
                              &kColorRoles[38]};
  ASSERT_EQ(chain[0]->name, "surfaceContainerLowest");
  ASSERT_EQ(chain[4]->name, "surfaceContainerHighest");
  for (const double contrast : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
    for (const bool dark : {false, true}) {
      const ColorScheme scheme = schemeFromSeed(0xff673ab7, {.dark = dark, .contrast = contrast});
      for (int i = 0; i + 1 < 5; ++i) {
        // The arrow binds tighter than the member pointer operator, so chain[i]->member is read
        // first and then applied to the scheme.
        const double nearer = lstarFromArgb(scheme.*chain[i]->member);
        const double farther = lstarFromArgb(scheme.*chain[i + 1]->member);
        // Containers grow lighter along the chain in dark schemes and darker in light ones. Equal
        // neighbours are allowed.
        if (dark) {
          EXPECT_LE(nearer, farther) << chain[i]->name << " contrast " << contrast;
        } else {
          EXPECT_GE(nearer, farther) << chain[i]->name << " contrast " << contrast;
        }
      }
      EXPECT_LE(lstarFromArgb(scheme.surfaceDim), lstarFromArgb(scheme.surface));
      EXPECT_LE(lstarFromArgb(scheme.surface), lstarFromArgb(scheme.surfaceBright));
    }
  }
}

TEST(ColorSchemeRules, fixed_roles_are_the_same_in_light_and_dark_schemes) {
  for (const Argb seed : kSeeds) {
    const ColorScheme light = schemeFromSeed(seed);
    const ColorScheme dark = schemeFromSeed(seed, {.dark = true});
    for (const ColorRole& role : kColorRoles) {
      // The search matches anywhere in the name, so roles with text before or after "Fixed" are
      // compared too.
      if (std::string_view(role.name).find("Fixed") == std::string_view::npos) continue;
      EXPECT_EQ(light.*role.member, dark.*role.member) << role.name << ' ' << std::hex << seed;
    }
  }
}

TEST(ColorSchemeRules, monochrome_schemes_are_grey) {
  for (const Argb seed : kSeeds) {
    for (const bool dark : {false, true}) {
      const ColorScheme scheme = schemeFromSeed(seed, {.dark = dark, .variant = Variant::monochrome});
      for (const ColorRole& role : kColorRoles) {
        // Error roles keep their colour even in a monochrome scheme, so they are left out.
        if (role.name.starts_with("error") || role.name.starts_with("onError")) continue;
        const Argb argb = scheme.*role.member;
        EXPECT_TRUE(red(argb) == green(argb) && green(argb) == blue(argb))
            << role.name << ' ' << std::hex << argb;
      }
    }
  }
}

TEST(ColorSchemeRules, fidelity_and_content_keep_the_seed_as_the_primary_container) {
  for (const Argb seed : {0xff673ab7u, 0xffb3261eu, 0xff0000ffu}) {
    for (const Variant variant : {Variant::fidelity, Variant::content}) {
      // The whole value is compared, alpha included, so seeds added here must be opaque.
      EXPECT_EQ(schemeFromSeed(seed, {.variant = variant}).primaryContainer, seed)
          << nameOf(variant) << ' ' << std::hex << seed;
    }
  }
}

TEST(ColorSchemeRules, every_variant_gives_its_own_scheme) {
  std::set<std::vector<Argb>> distinct;
  for (const Variant variant : kVariants) {
    const ColorScheme scheme = schemeFromSeed(0xff673ab7, {.variant = variant});
    std::vector<Argb> colours;
    for (const ColorRole& role : kColorRoles) colours.push_back(scheme.*role.member);
    // Two variants that agreed on every role would collapse into one entry, leaving eight instead
    // of nine. One differing role is enough to keep them apart.
    distinct.insert(colours);
  }
  EXPECT_EQ(distinct.size(), std::size(kVariants));
}

TEST(ColorSchemeRules, contrast_outside_minus_1_to_1_is_clamped) {
  const ColorScheme highest = schemeFromSeed(0xff673ab7, {.contrast = 1.0});
  const ColorScheme beyond = schemeFromSeed(0xff673ab7, {.contrast = 5.0});
  for (const ColorRole& role : kColorRoles) EXPECT_EQ(highest.*role.member, beyond.*role.member) << role.name;
}

TEST(ColorSchemeRules, role_names_are_unique_and_match_the_dynamic_colours_in_order) {
  std::set<std::string_view> names;
  // One index walks both tables, so a role added to only one of them, or at another place, shows
  // up as a name mismatch.
  for (std::size_t i = 0; i < kColorRoles.size(); ++i) {
    EXPECT_EQ(kColorRoles[i].name, roles::kAll[i]->name);
    names.insert(kColorRoles[i].name);
  }
  EXPECT_EQ(names.size(), kColorRoles.size());
}

TEST(ColorVariant, names_round_trip_and_unknown_names_are_rejected) {
  for (const Variant variant : kVariants) EXPECT_EQ(variantFromName(nameOf(variant)), variant);
  EXPECT_EQ(nameOf(Variant::tonalSpot), "tonal-spot");
  EXPECT_EQ(nameOf(Variant::fruitSalad), "fruit-salad");
  // Names match exactly: lower case, with a hyphen between words.
  for (const char* name : {"", "tonalSpot", "tonal_spot", "Tonal-Spot", "fruit salad"}) {
    EXPECT_FALSE(variantFromName(name)) << name;
  }
}

}  // namespace
}  // namespace brisk::color
