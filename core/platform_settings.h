#pragma once

#include <utility>

#include "core/inherited_view.h"

namespace brisk {

enum class Brightness { light, dark };

/// What the platform says about how the user wants things shown.
struct PlatformSettings {
  Brightness brightness = Brightness::light;
  /// Factor the user applies to text sizes.
  double textScale = 1.0;

  bool operator==(const PlatformSettings&) const = default;
};

/// Hands the platform settings down the tree; the host changes them through the view tree.
class Platform final : public InheritedView {
 public:
  Platform(PlatformSettings settings, Child child)
      : InheritedView(std::move(child)), _settings(std::move(settings)) {}

  /// The settings in effect above `context`; the caller rebuilds when they change.
  static const PlatformSettings& of(BuildContext& context);

  const PlatformSettings& settings() const { return _settings; }
  bool differsFrom(const InheritedView& old) const override {
    return static_cast<const Platform&>(old)._settings != _settings;
  }

 private:
  PlatformSettings _settings;
};

}  // namespace brisk
