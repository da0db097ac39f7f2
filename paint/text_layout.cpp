#include "paint/text_layout.h"

#include <cairo.h>
#include <hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "paint/fonts.h"
#include "paint/fonts_p.h"
#include "paint/text_layout_p.h"
#include "platform/glib_ptr.h"

namespace brisk {
namespace {

int pangoUnits(double logicalPixels) {
  return static_cast<int>(std::lround(logicalPixels * PANGO_SCALE));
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

struct FontDescriptionFree {
  void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;

FontDescriptionPtr fontDescription(const TextStyle& style) {
  FontDescriptionPtr font(pango_font_description_new());
  pango_font_description_set_family(font.get(), style.family.c_str());
  pango_font_description_set_absolute_size(font.get(), style.size * PANGO_SCALE);
  pango_font_description_set_weight(font.get(), static_cast<PangoWeight>(style.weight));
  return font;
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

}  // namespace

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
  pango_layout_set_font_description(layout, fontDescription(style).get());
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

TextLayout::TextLayout(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

TextLayout TextLayout::symbol(char32_t codePoint, const TextStyle& style, double devicePixelRatio) {
  auto impl = std::make_unique<Impl>();
  impl->style = style;
  GObjectPtr<PangoFont> font;
  if (anyFontAvailable()) {
    font.reset(pango_font_map_load_font(sharedFontMap(), sharedContext(devicePixelRatio),
                                        fontDescription(style).get()));
  }
  if (!font) {
    char character[6] = {};
    g_unichar_to_utf8(static_cast<gunichar>(codePoint), character);
    impl->glyphBoxes = layOutGlyphBoxes(character, style, kInfinity);
    impl->size = impl->glyphBoxes.size;
    return TextLayout(std::move(impl));
  }
  hb_codepoint_t index = 0;
  const PangoGlyph glyph = hb_font_get_nominal_glyph(pango_font_get_hb_font(font.get()), codePoint, &index)
                               ? index
                               : PANGO_GET_UNKNOWN_GLYPH(codePoint);
  PangoRectangle logical;
  pango_font_get_glyph_extents(font.get(), glyph, nullptr, &logical);
  int top = logical.y;
  int bottom = logical.y + logical.height;
  if (style.lineHeight > 0) {
    // Half the leading above the glyph and half below, as a laid-out line shares it.
    const int leading = pangoUnits(style.lineHeight) - logical.height;
    top -= leading / 2;
    bottom = top + logical.height + leading;
  }
  // A line reaches the baseline at least, however low it is asked to be.
  top = std::min(top, 0);
  bottom = std::max(bottom, 0);
  impl->symbol = PlacedGlyph{.font = std::move(font)};
  impl->symbol->glyph.glyph = glyph;
  impl->symbol->glyph.geometry.width = logical.width;
  impl->symbol->glyph.geometry.y_offset = -top;
  impl->symbol->glyph.attr.is_cluster_start = 1;
  impl->size = {static_cast<double>(logical.width) / PANGO_SCALE,
                static_cast<double>(bottom - top) / PANGO_SCALE};
  return TextLayout(std::move(impl));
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

namespace {

/// The one glyph of a symbol as a string of glyphs, pointing into `symbol`.
PangoGlyphString glyphString(const PlacedGlyph& symbol, int& cluster) {
  PangoGlyphString glyphs{};
  glyphs.num_glyphs = 1;
  glyphs.glyphs = const_cast<PangoGlyphInfo*>(&symbol.glyph);
  glyphs.log_clusters = &cluster;
  return glyphs;
}

}  // namespace

void TextLayout::Impl::show(cairo_t* cairo) const {
  if (layout) {
    pango_cairo_show_layout(cairo, layout.get());
    return;
  }
  int cluster = 0;
  PangoGlyphString glyphs = glyphString(*symbol, cluster);
  pango_cairo_show_glyph_string(cairo, symbol->font.get(), &glyphs);
}

PangoRectangle TextLayout::Impl::ink() const {
  PangoRectangle ink;
  if (layout) {
    pango_layout_get_extents(layout.get(), &ink, nullptr);
  } else {
    pango_font_get_glyph_extents(symbol->font.get(), symbol->glyph.glyph, &ink, nullptr);
    ink.y += symbol->glyph.geometry.y_offset;
  }
  return ink;
}

bool TextLayout::Impl::anyColourGlyph() const {
  if (symbol) {
    int cluster = 0;
    return hasColourGlyphs(symbol->font.get(), glyphString(*symbol, cluster));
  }
  PangoLayoutIter* runs = pango_layout_get_iter(layout.get());
  bool colour = false;
  do {
    const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(runs);
    colour = run != nullptr && hasColourGlyphs(run->item->analysis.font, *run->glyphs);
  } while (!colour && pango_layout_iter_next_run(runs));
  pango_layout_iter_free(runs);
  return colour;
}

}  // namespace brisk
