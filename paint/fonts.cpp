#include "paint/fonts.h"

#include <glib.h>
#include <pango/pangocairo.h>
#if BRISK_FONTCONFIG
#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>
#endif

#include <stdexcept>
#include <string>
#include <string_view>

#include "paint/fonts_p.h"
#include "platform/glib_ptr.h"

namespace brisk {
namespace {

// Pango's font map lists its generic names (Sans, Serif, Monospace) even when no font stands behind them;
// their faces are all synthesized. A family that has a font of its own has a face that is not.
bool hasOwnFace(PangoFontFamily* family) {
  PangoFontFace** faces = nullptr;
  int count = 0;
  pango_font_family_list_faces(family, &faces, &count);
  bool own = false;
  for (int i = 0; i < count && !own; ++i) own = !pango_font_face_is_synthesized(faces[i]);
  g_free(faces);
  return own;
}

#if BRISK_FONTCONFIG
// Pango draws only the fonts HarfBuzz shapes: those in an SFNT wrapper.
bool drawable(FcPattern* font) {
  FcChar8* format = nullptr;
  if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
  const std::string_view name(reinterpret_cast<const char*>(format));
  return name == "TrueType" || name == "CFF";
}

// Whether a font Pango can draw has a family (its first, as Pango names it) for which `matches(name)`
// holds: one pass over the patterns fontconfig already holds, where the font map's family list first
// makes an object for every family and face, a million instructions at start-up.
template <typename Matches>
bool anyFontconfigFamily(PangoFcFontMap* map, const Matches& matches) {
  // Waits until fontconfig has read its configuration.
  FcConfig* const config = pango_fc_font_map_get_config(map);
  for (const FcSetName set : {FcSetApplication, FcSetSystem}) {
    const FcFontSet* const fonts = FcConfigGetFonts(config, set);
    if (fonts == nullptr) continue;
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* family = nullptr;
      if (drawable(fonts->fonts[i]) &&
          FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
          matches(reinterpret_cast<const char*>(family)))
        return true;
    }
  }
  return false;
}
#endif

// The first family for which `matches(name)` holds and that has a font of its own, or false.
template <typename Matches>
bool anyFamily(const Matches& matches) {
  PangoFontMap* const map = sharedFontMap();
#if BRISK_FONTCONFIG
  if (PANGO_IS_FC_FONT_MAP(map)) return anyFontconfigFamily(PANGO_FC_FONT_MAP(map), matches);
#endif
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(map, &families, &count);
  bool found = false;
  for (int i = 0; i < count && !found; ++i)
    found = matches(pango_font_family_get_name(families[i])) && hasOwnFace(families[i]);
  g_free(families);
  return found;
}

}  // namespace

PangoFontMap* sharedFontMap() {
  // Per thread, as Pango font maps are not thread-safe.
  thread_local const GObjectPtr<PangoFontMap> fontMap = [] {
    PangoFontMap* map = pango_cairo_font_map_new();
    if (map == nullptr) throw std::runtime_error("cannot open the font map");
    return GObjectPtr<PangoFontMap>(map);
  }();
  return fontMap.get();
}

bool fontFamilyAvailable(std::string_view family) {
  if (family.empty()) return false;
  const std::string wanted(family);
  // Family names match without regard to case, as font lookup matches them.
  return anyFamily([&wanted](const char* name) { return g_ascii_strcasecmp(name, wanted.c_str()) == 0; });
}

bool anyFontAvailable() {
  static const bool any = [] {
    try {
      return anyFamily([](const char*) { return true; });
    } catch (const std::runtime_error&) {
      return false;
    }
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
// libdbus, which SDL loads, likewise keeps the session bus's address for good.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
// The list of suppressions used would land on standard error, which tests expect to hold only the
// program's own lines.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
