/*
 * Probes the installed fonts on first use, then serves the stored family name.
 */
#include "material/typeface.h"

#include <cstdio>

#include "paint/fonts.h"

namespace brisk {
namespace {

std::string resolveTypeface() {
  // Comes first so that a machine without fonts gets this message alone, not the Roboto one.
  if (!anyFontAvailable()) {
    std::fprintf(stderr, "brisk: no fonts were found (the font map lists none), so text shows as boxes\n");
    return "sans-serif";
  }
#ifdef __APPLE__
  return ".AppleSystemUIFont";
#else
  if (fontFamilyAvailable("Roboto")) return "Roboto";
  std::fprintf(stderr,
               "brisk: the Roboto font is not installed, text uses the system sans-serif font instead\n");
  return "sans-serif";
#endif
}

}  // namespace

const std::string& platformTypeface() {
  // Threads racing here wait for one initialisation, and callers may keep the reference.
  static const std::string kTypeface = resolveTypeface();
  return kTypeface;
}

}  // namespace brisk
