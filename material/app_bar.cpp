/*
 * Builds the bar as nested views: a fixed height around a background, which holds the default text
 * style, the side insets and the aligned title. Theme and locale are read from the context on each
 * build, and explicit options win over the theme.
 */
#include "material/app_bar.h"

#include "material/app_locale.h"
#include "material/theme.h"
#include "render/align.h"
#include "render/background.h"
#include "render/fixed_size.h"
#include "render/padding.h"
#include "render/semantics_view.h"
#include "render/text_defaults.h"

namespace brisk {

Child AppBar::build(BuildContext& context) const {
  const AppTheme& theme = Theme::of(context);
  // value_or() keeps an explicit false, so a macOS title can still be placed at the start.
  const bool centered = _options.centerTitle.value_or(theme.platform == PlatformStyle::macos);
  const bool ltr = AppLocale::of(context).textDirection == TextDirection::ltr;
  // Horizontal alignment runs from -1 (left) to 1 (right), so the start edge is -1 in
  // left-to-right text and 1 in right-to-left.
  const Alignment titleAlignment = centered ? Alignment::center() : Alignment{ltr ? -1.0 : 1.0, 0};
  return FixedSize(
      std::nullopt, kHeight,
      Background(_options.backgroundColor.value_or(theme.colorScheme.surface),
                 TextDefaults(theme.textStyles.titleLarge,
                              Padding(EdgeInsets::symmetric(kTitleInset, 0),
                                      Align(titleAlignment, Semantics({.role = SemanticRole::heading,
                                                                       .traits = {.headingLevel = 1}},
                                                                      _options.title))))));
}

}  // namespace brisk
