#include "material/typeface.h"

#include <cstdio>

#include "paint/fonts.h"

namespace brisk {
namespace {

std::string resolveTypeface() {
#ifdef __APPLE__
  return ".AppleSystemUIFont";
#else
  if (!anyFontAvailable()) {
    std::fprintf(stderr, "brisk: no fonts were found (fontconfig lists none), so text shows as boxes\n");
    return "sans-serif";
  }
  if (fontFamilyAvailable("Roboto")) return "Roboto";
  std::fprintf(stderr,
               "brisk: the Roboto font is not installed, text uses the system sans-serif font instead\n");
  return "sans-serif";
#endif
}

}  // namespace

const std::string& platformTypeface() {
  static const std::string kTypeface = resolveTypeface();
  return kTypeface;
}

}  // namespace brisk
