#include "material/theme.h"

namespace brisk {

const ThemeData& Theme::of(BuildContext& context) {
  const Theme* nearest = context.dependOn<Theme>();
  return nearest ? nearest->_data : ThemeData::fallback();
}

}  // namespace brisk
