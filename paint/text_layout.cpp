#include "paint/text_layout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "paint/canvas.h"
#include "paint/fonts.h"
#include "paint/shadow_mask.h"
#include "platform/glib_ptr.h"

namespace brisk {
namespace {

int pangoUnits(double logicalPixels) {
  return static_cast<int>(std::lround(logicalPixels * PANGO_SCALE));
}

PangoFontMap* sharedFontMap() {
  // Per thread, as Pango font maps are not thread-safe.
  thread_local const GObjectPtr<PangoFontMap> fontMap = [] {
    PangoFontMap* map = pango_cairo_font_map_new();
    if (map == nullptr) throw std::runtime_error("cannot open the font map (is fontconfig set up?)");
    return GObjectPtr<PangoFontMap>(map);
  }();
  return fontMap.get();
}

/// One context per device pixel ratio, all with the same pinned font options: no hinting and unhinted,
/// unrounded positions make glyph outlines scale exactly, so text looks alike on every machine and ratio.
PangoContext* sharedContext(double devicePixelRatio) {
  thread_local std::map<double, GObjectPtr<PangoContext>> contexts;
  auto& context = contexts[devicePixelRatio];
  if (!context) {
    context.reset(pango_font_map_create_context(sharedFontMap()));
    cairo_font_options_t* options = cairo_font_options_create();
    if (cairo_font_options_status(options) != CAIRO_STATUS_SUCCESS) {
      throw std::runtime_error("cannot create font options: out of memory");
    }
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context.get(), 96);
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    // Glyphs are rasterised for device pixels; layout coordinates stay logical.
    PangoMatrix matrix = PANGO_MATRIX_INIT;
    pango_matrix_scale(&matrix, devicePixelRatio, devicePixelRatio);
    pango_context_set_matrix(context.get(), &matrix);
  }
  return context.get();
}

void applyFont(PangoLayout* layout, const TextStyle& style) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, style.family.c_str());
  pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
  pango_font_description_set_weight(font, static_cast<PangoWeight>(style.weight));
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
}

void applySpacing(PangoLayout* layout, const TextStyle& style) {
  PangoAttrList* attributes = pango_attr_list_new();
  if (style.letterSpacing != 0) {
    pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(pangoUnits(style.letterSpacing)));
  }
  if (style.lineHeight > 0) {
    pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(pangoUnits(style.lineHeight)));
  }
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
}

// Without any font, Pango's metrics mean nothing (a line can measure a million pixels tall). Text is then
// laid out as one box per character, a line at a time at the style's line height, so that it keeps its
// place on screen and still shows that something is written there.
struct GlyphBoxes {
  std::vector<Rect> boxes;
  Size size;
};

GlyphBoxes layOutGlyphBoxes(std::string_view text, const TextStyle& style, double maxWidth) {
  const double size = std::isfinite(style.size) && style.size > 0 ? style.size : 0;
  const double lineHeight = style.lineHeight > 0 ? style.lineHeight : std::ceil(size * 1.2);
  const double advance = std::max(size * 0.6 + style.letterSpacing, 1.0);
  const Size box{size * 0.5, size * 0.7};
  GlyphBoxes result;
  double x = 0;
  double y = 0;
  const auto newLine = [&] {
    result.size.width = std::max(result.size.width, x);
    x = 0;
    y += lineHeight;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // the rest of a character already placed
    if (byte == '\n') {
      newLine();
      continue;
    }
    if (x > 0 && x + advance > maxWidth) newLine();
    if (byte != ' ' && byte != '\t')
      result.boxes.push_back(
          {x + (advance - box.width) / 2, y + (lineHeight - box.height) / 2, box.width, box.height});
    x += advance;
  }
  newLine();
  result.size.height = y;
  return result;
}

// The text's coverage rendered once, for text drawn again and again where only its colour's source could
// differ (an icon under a ripple). Cairo puts each glyph on a whole device pixel, so a mask made at the
// same scale and the same fraction of a pixel gives the pixels that drawing the glyphs would.
struct GlyphMask {
  double scale = 0;
  double fractionX = -1;
  double fractionY = -1;
  CairoSurfacePtr surface;  // null until the text is drawn twice the same way
  int left = 0;             // device pixels from the whole pixel under the text's origin
  int top = 0;

  bool fits(double s, double fx, double fy) const { return s == scale && fx == fractionX && fy == fractionY; }
};

// Larger masks are not kept: long text is seldom drawn unchanged frame after frame.
constexpr long kMaxGlyphMaskPixels = 512 * 512;
// Beyond this many device pixels from the surface's corner, text is left to Cairo, whose coordinates do
// not overflow.
constexpr double kFarAway = 1 << 24;

}  // namespace

struct TextLayout::Impl {
  GObjectPtr<PangoLayout> layout;  // null when there are no fonts
  GlyphBoxes glyphBoxes;
  TextStyle style;
  Size size;
  GlyphMask mask;
};

TextLayout::TextLayout(std::string_view text, const TextStyle& style, double maxWidth,
                       double devicePixelRatio)
    : _impl(std::make_unique<Impl>()) {
  _impl->style = style;
  if (!anyFontAvailable()) {
    _impl->glyphBoxes = layOutGlyphBoxes(text, style, maxWidth);
    _impl->size = _impl->glyphBoxes.size;
    return;
  }
  _impl->layout.reset(pango_layout_new(sharedContext(devicePixelRatio)));
  PangoLayout* layout = _impl->layout.get();
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  applyFont(layout, style);
  applySpacing(layout, style);
  // Laid out without a bound first: Pango shapes text twice when it may have to break lines, and most text
  // fits. Text that fits lies the same either way.
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  if (std::isfinite(maxWidth) && logical.width > pangoUnits(maxWidth)) {
    pango_layout_set_width(layout, pangoUnits(maxWidth));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_get_extents(layout, nullptr, &logical);
  }
  _impl->size = {static_cast<double>(logical.width) / PANGO_SCALE,
                 static_cast<double>(logical.height) / PANGO_SCALE};
}

TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;
TextLayout::~TextLayout() = default;

Size TextLayout::size() const {
  return _impl->size;
}

const TextStyle& TextLayout::style() const {
  return _impl->style;
}

// Here rather than in canvas.cpp: it is the one place that needs the Pango layout behind TextLayout.
void Canvas::drawText(const TextLayout& text, Point origin) {
  const Color color = text.style().color;
  if (!text._impl->layout) {
    for (const Rect& box : text._impl->glyphBoxes.boxes) strokeRoundRect(box.translated(origin), 0, 1, color);
    return;
  }
  if (drawGlyphMask(text, origin)) return;
  cairo_t* painter = cairoWithSource(color);
  cairo_move_to(painter, origin.x, origin.y);
  pango_cairo_show_layout(painter, text._impl->layout.get());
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
    PangoRectangle ink;
    pango_layout_get_extents(text._impl->layout.get(), &ink, nullptr);
    // Margins beyond the ink for antialiasing and for glyphs rounded to whole pixels.
    mask.left = static_cast<int>(std::floor(ink.x * transform.scale / PANGO_SCALE + mask.fractionX)) - 2;
    mask.top = static_cast<int>(std::floor(ink.y * transform.scale / PANGO_SCALE + mask.fractionY)) - 2;
    const int right =
        static_cast<int>(std::ceil((ink.x + ink.width) * transform.scale / PANGO_SCALE + mask.fractionX)) + 2;
    const int bottom =
        static_cast<int>(std::ceil((ink.y + ink.height) * transform.scale / PANGO_SCALE + mask.fractionY)) +
        2;
    const long width = right - mask.left;
    const long height = bottom - mask.top;
    if (width <= 0 || height <= 0 || width * height > kMaxGlyphMaskPixels) return false;
    CairoSurfacePtr surface(
        cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_t* cairo = cairo_create(surface.get());
    cairo_matrix_t placed;
    cairo_matrix_init(&placed, transform.scale, 0, 0, transform.scale, mask.fractionX - mask.left,
                      mask.fractionY - mask.top);
    cairo_set_matrix(cairo, &placed);
    // Overlapping glyphs add up, as Cairo's own mask of several glyphs does.
    cairo_set_operator(cairo, CAIRO_OPERATOR_ADD);
    cairo_move_to(cairo, 0, 0);
    pango_cairo_show_layout(cairo, text._impl->layout.get());
    const bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cairo);
    if (!drawn) return false;
    cairo_surface_flush(surface.get());
    mask.surface = std::move(surface);
  }
  const bool onPixels = std::abs(wholeX) < kFarAway && std::abs(wholeY) < kFarAway;
  if (const std::optional<PixelAccess> access = onPixels ? pixelAccess() : std::nullopt) {
    // Blended here: Cairo's way to a mask costs more than the few hundred pixels of an icon.
    const int maskX = static_cast<int>(wholeX) + mask.left;
    const int maskY = static_cast<int>(wholeY) + mask.top;
    const CoverageMask coverage{cairo_image_surface_get_data(mask.surface.get()),
                                cairo_image_surface_get_width(mask.surface.get()),
                                cairo_image_surface_get_height(mask.surface.get()),
                                cairo_image_surface_get_stride(mask.surface.get()),
                                maskX,
                                maskY};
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
