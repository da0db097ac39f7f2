/*
 * Looks up the nearest platform settings, answering with shared defaults where no Platform is
 * above.
 */
#include "core/platform_settings.h"

namespace brisk {

const PlatformSettings& Platform::of(BuildContext& context) {
  static const PlatformSettings kDefaults;
  const Platform* platform = context.dependOn<Platform>();
  return platform ? platform->_settings : kDefaults;
}

}  // namespace brisk
