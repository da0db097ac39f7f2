/*
 * Finds the nearest default style, or a static fallback that outlives the returned reference.
 */
#include "render/default_text_style.h"

namespace brisk {

const TextStyle& DefaultTextStyle::of(BuildContext& context) {
  static const TextStyle kFallback;
  const auto* nearest = context.dependOn<DefaultTextStyle>();
  return nearest ? nearest->_style : kFallback;
}

}  // namespace brisk
