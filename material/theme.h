#pragma once

#include "core/inherited_view.h"
#include "material/app_theme.h"

namespace brisk {

/// Hands a theme down the tree to the Material components below it.
class Theme final : public InheritedView {
 public:
  Theme(AppTheme data, Child child) : InheritedView(std::move(child)), _data(std::move(data)) {}

  /// The nearest theme above `context`, or AppTheme::fallback(); the caller rebuilds when it changes.
  static const AppTheme& of(BuildContext& context);

  const AppTheme& data() const { return _data; }
  bool differsFrom(const InheritedView& old) const override {
    return !(static_cast<const Theme&>(old)._data == _data);
  }

 private:
  AppTheme _data;
};

}  // namespace brisk
