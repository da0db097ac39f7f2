#include "material/app_bar.h"

#include "material/localizations.h"
#include "material/theme.h"
#include "render/align.h"
#include "render/colored_box.h"
#include "render/default_text_style.h"
#include "render/padding.h"
#include "render/sized_box.h"

namespace brisk {

Child AppBar::build(BuildContext& context) const {
  const ThemeData& theme = Theme::of(context);
  const bool centered = _options.centerTitle.value_or(theme.platform == TargetPlatform::macos);
  const bool ltr = Localizations::of(context).textDirection == TextDirection::ltr;
  const Alignment titleAlignment = centered ? Alignment::center() : Alignment{ltr ? -1.0 : 1.0, 0};
  return SizedBox(std::nullopt, kHeight,
                  ColoredBox(_options.backgroundColor.value_or(theme.colorScheme.surface),
                             DefaultTextStyle(theme.textTheme.titleLarge,
                                              Padding(EdgeInsets::symmetric(kTitleInset, 0),
                                                      Align(titleAlignment, _options.title)))));
}

}  // namespace brisk
