#pragma once

#include "core/inherited_data.h"

namespace brisk {

enum class Brightness { light, dark };

/// What the platform says about how the user wants things shown.
struct PlatformSettings {
  Brightness brightness = Brightness::light;
  /// Factor the user applies to text sizes.
  double textScale = 1.0;
  /// The user asked for no animations: what would move appears at once, as Material's reduced-motion
  /// guidance says.
  bool reduceMotion = false;

  bool operator==(const PlatformSettings&) const = default;
};

/// Hands the platform settings down the tree; the host changes them through the view tree.
/// `Platform::of(context)` gives the settings in effect there, or the defaults.
class Platform final : public InheritedData<Platform, PlatformSettings> {
 public:
  using InheritedData::InheritedData;
};

}  // namespace brisk
