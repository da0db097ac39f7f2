#pragma once

#include "core/inherited_data.h"
#include "material/app_theme.h"

namespace brisk {

/// Hands a theme down the tree to the Material components below it. `Theme::of(context)` gives the nearest
/// theme, or the fallback when the application sets none.
class Theme final : public InheritedData<Theme, AppTheme> {
 public:
  using InheritedData::InheritedData;

  static const AppTheme& fallback() { return AppTheme::fallback(); }
};

}  // namespace brisk
