#pragma once

#include <optional>
#include <string>

#include "core/stateless_view.h"
#include "material/app_theme.h"

namespace brisk {

/// Which of the application's themes is shown.
enum class ThemeMode {
  system,  ///< Follows the platform's light or dark preference.
  light,
  dark,
};

/// The application shell: names the window, picks the light or dark theme and sets up what every Material
/// page relies on (theme, locale and text direction) above the home page.
class ApplicationShell final : public StatelessView {
 public:
  struct Options {
    /// The window title.
    std::string title{};
    AppTheme theme = AppTheme::fallback();
    /// Used in dark mode; without it the light theme is used in dark mode too.
    std::optional<AppTheme> darkTheme{};
    ThemeMode themeMode = ThemeMode::system;
    Child home{};
  };

  explicit ApplicationShell(Options options) : _options(std::move(options)) {}

  Child build(BuildContext& context) const override;

 private:
  Options _options;
};

}  // namespace brisk
