#include <pango/pangocairo.h>

#include <cmath>

#include "paint/glyph_mask_p.h"

namespace brisk {
namespace {

// Larger masks are not kept: long text is seldom drawn unchanged frame after frame.
constexpr long kMaxGlyphMaskPixels = 512 * 512;

}  // namespace

bool GlyphMask::render(PangoLayout* layout) {
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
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
  pango_cairo_show_layout(cairo, layout);
  const bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cairo);
  if (!drawn) return false;
  cairo_surface_flush(rendered.get());
  surface = std::move(rendered);
  return true;
}

}  // namespace brisk
