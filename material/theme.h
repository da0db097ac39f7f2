#pragma once

#include "core/inherited_view.h"
#include "material/theme_data.h"

namespace brisk {

/// Hands a theme down the tree to the Material components below it.
class Theme final : public InheritedView {
 public:
  Theme(ThemeData data, Child child) : InheritedView(std::move(child)), _data(std::move(data)) {}

  /// The nearest theme above `context`, or ThemeData::fallback(); the caller rebuilds when it changes.
  static const ThemeData& of(BuildContext& context);

  const ThemeData& data() const { return _data; }
  bool updateShouldNotify(const InheritedView& old) const override {
    return !(static_cast<const Theme&>(old)._data == _data);
  }

 private:
  ThemeData _data;
};

}  // namespace brisk
