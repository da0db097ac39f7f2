#include <cairo.h>

#include <cmath>
#include <optional>

#include "paint/canvas.h"
#include "paint/canvas_p.h"
#include "paint/pixel_blend_p.h"
#include "paint/text_layout_p.h"

namespace brisk {
namespace {

// Beyond this many device pixels from the surface's corner, text is left to Cairo, whose coordinates do
// not overflow.
constexpr double kFarAway = 1 << 24;

}  // namespace

void Canvas::drawText(const TextLayout& text, Point origin) {
  const Color color = text.style().color;
  if (!text._impl->hasGlyphs()) {
    for (const Rect& box : text._impl->glyphBoxes.boxes) strokeRoundRect(box.translated(origin), 0, 1, color);
    return;
  }
  if (drawGlyphMask(text, origin)) return;
  cairo_t* painter = cairoWithSource(color);
  cairo_move_to(painter, origin.x, origin.y);
  text._impl->show(painter);
  cairo_new_path(painter);  // drop the current point, so the next shape starts clean
}

bool Canvas::drawGlyphMask(const TextLayout& text, Point origin) {
  const Transform& transform = state().transform;
  // Only a positive scale, straight onto the target, is known to match.
  if (transform.scale <= 0 || !_opacities.empty()) return false;
  const double x = transform.deviceX(origin.x);
  const double y = transform.deviceY(origin.y);
  const double wholeX = std::floor(x);
  const double wholeY = std::floor(y);
  GlyphMask& mask = text._impl->mask;
  if (!mask.fits(transform.scale, x - wholeX, y - wholeY)) {
    // Drawn once this way: the glyphs are drawn directly, and a mask is made if it comes again.
    mask = GlyphMask{transform.scale, x - wholeX, y - wholeY};
    return false;
  }
  if (!mask.surface) {
    TextLayout::Impl& impl = *text._impl;
    // Colour glyphs keep colours of their own, which a mask in the text's colour would lose: such text is
    // drawn afresh every time.
    std::optional<bool>& colour = impl.colourGlyphs;
    if (!colour) colour = impl.anyColourGlyph();
    if (*colour || !mask.render(impl.ink(), [&impl](cairo_t* cairo) { impl.show(cairo); })) return false;
  }
  const bool onPixels = std::abs(wholeX) < kFarAway && std::abs(wholeY) < kFarAway;
  if (const std::optional<PixelAccess> access = onPixels ? pixelAccess() : std::nullopt) {
    // Blended here: Cairo's way to a mask costs more than the few hundred pixels of a glyph or two.
    const CoverageMask coverage{cairo_image_surface_get_data(mask.surface.get()),
                                cairo_image_surface_get_width(mask.surface.get()),
                                cairo_image_surface_get_height(mask.surface.get()),
                                cairo_image_surface_get_stride(mask.surface.get()),
                                static_cast<int>(wholeX) + mask.left,
                                static_cast<int>(wholeY) + mask.top};
    markChanged(blendThroughMask(access->pixels, access->clip, coverage, premultiplied(text.style().color)));
    return true;
  }
  cairo_t* painter = cairoWithSource(text.style().color);
  cairo_save(painter);
  cairo_identity_matrix(painter);
  cairo_mask_surface(painter, mask.surface.get(), wholeX + mask.left, wholeY + mask.top);
  cairo_restore(painter);
  return true;
}

}  // namespace brisk
