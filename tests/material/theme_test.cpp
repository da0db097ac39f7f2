/*
 * Checks how a seed becomes a theme, and how the application shell chooses a theme and hands it to
 * the page below. The choice between light and dark is read from pixels: the app runs in a
 * headless host, is pumped, and the surface colour on screen tells which theme is in effect. What
 * a page can look up is captured by a probe view that calls back while it is being built. Tests
 * that run an app create the host first and pump before they read anything.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "host/headless/headless_host.h"
#include "material/material.h"
#include "material/typeface.h"
#include "paint/fonts.h"
#include "tests/material/button_page.h"

namespace brisk {
namespace {

using testing::buttonApp;
using testing::kTestSeed;

// The literal colours pin the result of the scheme generator, so a change in its arithmetic shows
// up here even if the themes still agree with one another.
TEST(ThemeFromSeed, a_seed_alone_gives_the_light_tonal_spot_scheme_at_standard_contrast) {
  const AppTheme theme = AppTheme::fromSeed(kTestSeed);
  EXPECT_EQ(theme.brightness, Brightness::light);
  EXPECT_EQ(theme.colorScheme.inversePrimary, 0xFFD3BCFDu);
  EXPECT_EQ(theme.colorScheme.surface, 0xFFFEF7FFu);
  EXPECT_EQ(theme.colorScheme.primaryContainer, 0xFFEBDDFFu);
  // Spells out the defaults: leaving the options out must equal light, contrast 0 and the tonal
  // spot variant.
  EXPECT_TRUE(theme == AppTheme::fromSeed(
                           kTestSeed, {.dark = false, .contrast = 0, .variant = color::Variant::tonalSpot}));
  EXPECT_EQ(theme.visualDensity, VisualDensity::standard);
  EXPECT_EQ(theme.platform, PlatformStyle::linuxDesktop);
}

TEST(ThemeFromSeed, dark_options_give_a_dark_theme) {
  const AppTheme dark = AppTheme::fromSeed(kTestSeed, {.dark = true});
  EXPECT_EQ(dark.brightness, Brightness::dark);
  EXPECT_FALSE(dark == AppTheme::fromSeed(kTestSeed));
  // The text styles must be coloured from the dark scheme too, or body text would keep the light
  // theme's colour on a dark surface.
  EXPECT_EQ(dark.textStyles.bodyMedium.color, Color(dark.colorScheme.onSurface));
}

TEST(TextStyles, every_role_takes_its_metrics_from_the_type_scale_in_the_typeface_and_on_surface) {
  const AppTheme theme = AppTheme::fromSeed(kTestSeed);
  const TextStyles& text = theme.textStyles;
  const color::TypeScale& scale = color::kTypeScale2021;
  // Pairs each text style with the entry of the type scale that bears the same name. The table is
  // written by hand, so a role added to the styles is checked only once it has a row here.
  const std::pair<const TextStyle*, const color::TypeStyle*> roles[] = {
      {&text.displayLarge, &scale.displayLarge},     {&text.displayMedium, &scale.displayMedium},
      {&text.displaySmall, &scale.displaySmall},     {&text.headlineLarge, &scale.headlineLarge},
      {&text.headlineMedium, &scale.headlineMedium}, {&text.headlineSmall, &scale.headlineSmall},
      {&text.titleLarge, &scale.titleLarge},         {&text.titleMedium, &scale.titleMedium},
      {&text.titleSmall, &scale.titleSmall},         {&text.labelLarge, &scale.labelLarge},
      {&text.labelMedium, &scale.labelMedium},       {&text.labelSmall, &scale.labelSmall},
      {&text.bodyLarge, &scale.bodyLarge},           {&text.bodyMedium, &scale.bodyMedium},
      {&text.bodySmall, &scale.bodySmall},
  };
  for (const auto& [style, type] : roles) {
    // The expectations are the same lines for every role; the size in the failure message helps to
    // tell which row failed.
    SCOPED_TRACE(type->size);
    EXPECT_EQ(style->size, type->size);
    EXPECT_EQ(style->lineHeight, type->lineHeight);
    EXPECT_EQ(style->letterSpacing, type->letterSpacing);
    EXPECT_EQ(style->weight, type->weight);
    EXPECT_EQ(style->family, platformTypeface());
    EXPECT_EQ(style->color, Color(theme.colorScheme.onSurface));
  }
}

TEST(Typeface, is_the_system_font_on_macos_and_roboto_elsewhere_when_it_is_installed) {
#ifdef __APPLE__
  EXPECT_EQ(platformTypeface(), ".AppleSystemUIFont");
#else
  // Stops with a hint on what to install, so that a missing font is not mistaken for a wrong
  // choice of typeface.
  ASSERT_TRUE(fontFamilyAvailable("Roboto")) << "install fonts-roboto (scripts/setup)";
  EXPECT_EQ(platformTypeface(), "Roboto");
#endif
}

/// An empty page: the whole window shows the surface colour of the theme in effect.
class EmptyPage final : public StatelessView {
 public:
  Child build(BuildContext&) const override { return PageLayout({}); }
};

// The theme mode, the platform's brightness and whether the app has a dark theme, with the outcome
// these should lead to.
struct ModeCase {
  const char* what;
  ThemeMode mode;
  Brightness platform;
  bool darkThemeGiven;
  bool expectDark;
};

// Names the case in test listings, instead of the bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << c.what;
}

class ApplicationShellThemeMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ApplicationShellThemeMode, picks_the_light_or_dark_theme) {
  const ModeCase& c = GetParam();
  const AppTheme light = AppTheme::fromSeed(kTestSeed);
  const AppTheme dark = AppTheme::fromSeed(kTestSeed, {.dark = true});
  HeadlessHost host({100, 100}, 1.0, {.brightness = c.platform});
  runApplication(ApplicationShell({.title = "Modes",
                                   .theme = light,
                                   .darkTheme = c.darkThemeGiven ? std::optional(dark) : std::nullopt,
                                   .themeMode = c.mode,
                                   .home = EmptyPage()}));
  host.pump();
  EXPECT_EQ(host.pixel(50, 50), Color(c.expectDark ? dark.colorScheme.surface : light.colorScheme.surface));
}

// Dark is expected only when a dark theme was given and either the mode forces dark or the mode is
// system and the platform is dark. With the mode forced to light, a dark platform makes no
// difference. The first field also becomes the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationShellThemeMode,
    ::testing::Values(
        ModeCase{"systemLight", ThemeMode::system, Brightness::light, true, false},
        ModeCase{"systemDark", ThemeMode::system, Brightness::dark, true, true},
        ModeCase{"systemDarkWithoutDarkTheme", ThemeMode::system, Brightness::dark, false, false},
        ModeCase{"forcedLightOnDarkPlatform", ThemeMode::light, Brightness::dark, true, false},
        ModeCase{"forcedDarkOnLightPlatform", ThemeMode::dark, Brightness::light, true, true},
        ModeCase{"forcedDarkWithoutDarkTheme", ThemeMode::dark, Brightness::light, false, false}),
    [](const auto& param) { return std::string(param.param.what); });

TEST(ApplicationShell, follows_the_platform_turning_dark_and_back) {
  const AppTheme dark = AppTheme::fromSeed(kTestSeed, {.dark = true});
  HeadlessHost host({800, 600});
  runApplication(buttonApp({}, dark));
  host.pump();
  const Color lightSurface = Color(AppTheme::fromSeed(kTestSeed).colorScheme.surface);
  EXPECT_EQ(host.pixel(400, 400), lightSurface);

  // The app keeps running and the test does not pump again: the change of settings by itself has
  // to bring the new theme to the screen.
  host.setPlatformSettings({.brightness = Brightness::dark});
  EXPECT_EQ(host.pixel(400, 400), Color(dark.colorScheme.surface));
  // The button covers x 728–784 and y 528–584, so this point is inside it, near the top left and
  // away from the icon in the middle.
  EXPECT_EQ(host.pixel(736, 540), Color(dark.colorScheme.primaryContainer)) << "the button follows too";

  host.setPlatformSettings({.brightness = Brightness::light});
  EXPECT_EQ(host.pixel(400, 400), lightSurface);
}

TEST(ApplicationShell, with_no_dark_theme_stays_light_when_the_platform_is_dark) {
  HeadlessHost host({800, 600}, 1.0, {.brightness = Brightness::dark});
  runApplication(buttonApp());
  host.pump();
  // The literals are the light surface and primary container that the first test pins for the same
  // seed.
  EXPECT_EQ(host.pixel(400, 400), Color(0xFFFEF7FF)) << "light surface";
  EXPECT_EQ(host.pixel(736, 540), Color(0xFFEBDDFF)) << "light primary container";
}

TEST(ApplicationShell, sets_the_window_title) {
  HeadlessHost host({100, 100});
  std::string told;
  // Set before the app runs, so that the title reported when the shell is first built is not
  // missed.
  host.viewTree().onTitleChanged = [&](const std::string& title) { told = title; };
  runApplication(buttonApp());
  host.pump();
  EXPECT_EQ(host.viewTree().title(), "Buttons");
  EXPECT_EQ(told, "Buttons");
}

/// Reports what a page below the shell reads from the tree.
class LookupProbe final : public StatelessView {
 public:
  explicit LookupProbe(std::function<void(BuildContext&)> read) : _read(std::move(read)) {}
  Child build(BuildContext& context) const override {
    // The context is at hand only during the build, so the reader has to copy out what it wants to
    // keep.
    _read(context);
    return {};
  }

 private:
  std::function<void(BuildContext&)> _read;
};

TEST(ApplicationShell, gives_its_page_the_theme_and_us_english_left_to_right) {
  HeadlessHost host({100, 100});
  std::optional<LocaleData> locale;
  std::optional<AppTheme> theme;
  runApplication(ApplicationShell(
      {.theme = AppTheme::fromSeed(0xFF00FF00), .home = LookupProbe([&](BuildContext& context) {
                                                  locale = AppLocale::of(context);
                                                  theme = Theme::of(context);
                                                })}));
  host.pump();
  // The optionals stay empty if the probe was never built; this is caught here, before they are
  // dereferenced.
  ASSERT_TRUE(locale && theme);
  EXPECT_EQ(locale->locale, "en-US");
  EXPECT_EQ(locale->textDirection, TextDirection::ltr);
  EXPECT_TRUE(*theme == AppTheme::fromSeed(0xFF00FF00));
}

// The probe is the root of the app with no shell above it, so the lookups find nothing in the tree
// and must still return usable values.
TEST(Theme, without_an_app_the_lookups_give_the_fallbacks) {
  HeadlessHost host({100, 100});
  std::optional<AppTheme> theme;
  std::optional<LocaleData> locale;
  runApplication(LookupProbe([&](BuildContext& context) {
    theme = Theme::of(context);
    locale = AppLocale::of(context);
  }));
  host.pump();
  ASSERT_TRUE(theme && locale);
  EXPECT_TRUE(*theme == AppTheme::fallback());
  EXPECT_EQ(theme->brightness, Brightness::light);
  EXPECT_EQ(locale->textDirection, TextDirection::ltr);
}

}  // namespace
}  // namespace brisk
