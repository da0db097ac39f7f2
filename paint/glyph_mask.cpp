#include <hb-ot.h>
#include <hb.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "paint/glyph_mask_p.h"

namespace brisk {
namespace {

// Larger masks are not kept: long text is seldom drawn unchanged frame after frame.
constexpr long kMaxGlyphMaskPixels = 512 * 512;

}  // namespace

bool GlyphMask::render(const PangoRectangle& ink, const std::function<void(cairo_t*)>& show) {
  // Margins beyond the ink for antialiasing and for glyphs rounded to whole pixels.
  left = static_cast<int>(std::floor(ink.x * scale / PANGO_SCALE + fractionX)) - 2;
  top = static_cast<int>(std::floor(ink.y * scale / PANGO_SCALE + fractionY)) - 2;
  const int right = static_cast<int>(std::ceil((ink.x + ink.width) * scale / PANGO_SCALE + fractionX)) + 2;
  const int bottom = static_cast<int>(std::ceil((ink.y + ink.height) * scale / PANGO_SCALE + fractionY)) + 2;
  const long width = right - left;
  const long height = bottom - top;
  if (width <= 0 || height <= 0 || width * height > kMaxGlyphMaskPixels) return false;
  CairoSurfacePtr rendered(
      cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height)));
  if (cairo_surface_status(rendered.get()) != CAIRO_STATUS_SUCCESS) return false;
  cairo_t* cairo = cairo_create(rendered.get());
  cairo_matrix_t placed;
  cairo_matrix_init(&placed, scale, 0, 0, scale, fractionX - left, fractionY - top);
  cairo_set_matrix(cairo, &placed);
  // Overlapping glyphs add up, as Cairo's own mask of several glyphs does.
  cairo_set_operator(cairo, CAIRO_OPERATOR_ADD);
  cairo_move_to(cairo, 0, 0);
  show(cairo);
  const bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cairo);
  if (!drawn) return false;
  cairo_surface_flush(rendered.get());
  surface = std::move(rendered);
  return true;
}

bool hasColourGlyphs(PangoFont* font, const PangoGlyphString& glyphs) {
  hb_font_t* hbFont = font != nullptr ? pango_font_get_hb_font(font) : nullptr;
  if (hbFont == nullptr) return false;
  hb_face_t* face = hb_font_get_face(hbFont);
  // Fonts of bitmap or drawn colour glyphs are emoji fonts: all their glyphs count as colour.
  if (hb_ot_color_has_png(face) || hb_ot_color_has_svg(face)) return true;
  for (int i = 0; i < glyphs.num_glyphs; ++i) {
    const PangoGlyph glyph = glyphs.glyphs[i].glyph;
    if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || glyph == PANGO_GLYPH_EMPTY) continue;
    if (hb_ot_color_glyph_get_layers(face, glyph, 0, nullptr, nullptr) > 0) return true;
#if HB_VERSION_ATLEAST(7, 0, 0)
    if (hb_ot_color_glyph_has_paint(face, glyph)) return true;
#endif
  }
  return false;
}

}  // namespace brisk
