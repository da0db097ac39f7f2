#include "paint/fonts.h"

#include <fontconfig/fontconfig.h>

#include <stdexcept>
#include <string>

namespace brisk {

bool fontFamilyAvailable(std::string_view family) {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  if (pattern == nullptr || objects == nullptr)
    throw std::runtime_error("cannot query fontconfig: out of memory");
  const std::string name(family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

bool anyFontAvailable() {
  static const bool any = [] {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts =
        pattern != nullptr && objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (objects != nullptr) FcObjectSetDestroy(objects);
    if (pattern != nullptr) FcPatternDestroy(pattern);
    return found;
  }();
  return any;
}

}  // namespace brisk

// GCC says so with __SANITIZE_ADDRESS__, clang before version 17 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define BRISK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRISK_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(BRISK_ADDRESS_SANITIZER)
// Fontconfig keeps its configuration for the life of the process, and freeing it while Pango still holds
// fonts is not allowed; every program that shapes text would otherwise fail the leak check at exit.
// libdbus, which SDL and libdecor load, likewise keeps the session bus's address for good.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
// The list of suppressions used would land on standard error, which tests expect to hold only the
// program's own lines.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
