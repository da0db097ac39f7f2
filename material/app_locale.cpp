/*
 * Finds the nearest locale above a view, falling back to one shared default.
 */
#include "material/app_locale.h"

namespace brisk {

const LocaleData& AppLocale::of(BuildContext& context) {
  static const LocaleData kDefault;
  const AppLocale* nearest = context.dependOn<AppLocale>();
  return nearest ? nearest->_data : kDefault;
}

}  // namespace brisk
