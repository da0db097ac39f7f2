#pragma once

#include <functional>

#include "paint/cairo_surface_ptr_p.h"

typedef struct _PangoFont PangoFont;
typedef struct _PangoGlyphString PangoGlyphString;
typedef struct _PangoRectangle PangoRectangle;

namespace brisk {

/// Text's glyph coverage rendered once, for text drawn again and again where only its colour's source
/// could differ. Cairo puts each glyph on a whole device pixel, so a mask made at the same scale and the
/// same fraction of a pixel gives the pixels that drawing the glyphs would.
struct GlyphMask {
  double scale = 0;
  double fractionX = -1;
  double fractionY = -1;
  CairoSurfacePtr surface;  // null until the text is drawn twice the same way
  int left = 0;             // device pixels from the whole pixel under the text's origin
  int top = 0;

  /// Whether the mask is for text drawn at `s` with its origin `fx`, `fy` (0–1) into a device pixel.
  bool fits(double s, double fx, double fy) const { return s == scale && fx == fractionX && fy == fractionY; }
  /// Renders, at the mask's scale and fractions, text whose `ink` (Pango units from its origin) `show`
  /// draws at the current point of the Cairo context it is given. False, keeping no surface, when the
  /// mask would be too large to be worth keeping or cannot be made.
  bool render(const PangoRectangle& ink, const std::function<void(cairo_t*)>& show);
};

/// Whether any of `glyphs` in `font` has colours of its own (an emoji's coloured layers or bitmap) rather
/// than taking the text's colour: a coverage mask, painted in the text's colour, would flatten it.
bool hasColourGlyphs(PangoFont* font, const PangoGlyphString& glyphs);

}  // namespace brisk
