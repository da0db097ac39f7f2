/*
 * Finds the nearest theme for a context, or the fallback theme.
 */
#include "material/theme.h"

namespace brisk {

const AppTheme& Theme::of(BuildContext& context) {
  const Theme* nearest = context.dependOn<Theme>();
  return nearest ? nearest->_data : AppTheme::fallback();
}

}  // namespace brisk
