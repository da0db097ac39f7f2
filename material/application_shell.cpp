/*
 * Sets the window title, chooses a theme and wraps the home page in it and in a default locale.
 * The title is set again on each build.
 */
#include "material/application_shell.h"

#include "core/platform_settings.h"
#include "material/app_locale.h"
#include "material/theme.h"
#include "render/view_tree.h"

namespace brisk {

Child ApplicationShell::build(BuildContext& context) const {
  ViewTree::of(context).setTitle(_options.title);
  // The platform's brightness is consulted only in system mode; an explicit light or dark mode
  // never reads it.
  const bool wantsDark =
      _options.themeMode == ThemeMode::dark ||
      (_options.themeMode == ThemeMode::system && Platform::of(context).brightness == Brightness::dark);
  const AppTheme& theme = wantsDark && _options.darkTheme ? *_options.darkTheme : _options.theme;
  // No application-supplied locales yet: US English, left to right.
  return Theme(theme, AppLocale(LocaleData{}, _options.home));
}

}  // namespace brisk
