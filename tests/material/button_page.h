#pragma once

#include <functional>
#include <optional>

#include "core/view.h"
#include "material/app_theme.h"

namespace brisk::testing {

/// The seed of the test theme, deep purple, whose role colours the tests name.
inline constexpr color::Argb kTestSeed = 0xFF673AB7;

/// A Material application titled "Buttons" in the test theme (or `darkTheme` when the platform is dark)
/// whose page holds nothing but a floating action button with the tooltip "Add", which calls `onPressed`.
Child buttonApp(std::function<void()> onPressed = {}, std::optional<AppTheme> darkTheme = std::nullopt);

}  // namespace brisk::testing
