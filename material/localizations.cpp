/*
 * Finds the locale data for a context, or a static default that outlives the call.
 */
#include "material/localizations.h"

namespace brisk {

const LocaleData& Localizations::of(BuildContext& context) {
  static const LocaleData kDefault;
  const Localizations* nearest = context.dependOn<Localizations>();
  return nearest ? nearest->_data : kDefault;
}

}  // namespace brisk
