/*
 * Finds the nearest text style set above a context, or a shared default one.
 */
#include "render/text_defaults.h"

namespace brisk {

const TextStyle& TextDefaults::of(BuildContext& context) {
  static const TextStyle kFallback;
  const auto* nearest = context.dependOn<TextDefaults>();
  return nearest ? nearest->_style : kFallback;
}

}  // namespace brisk
