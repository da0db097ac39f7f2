#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <optional>
#include <vector>

#include "core/geometry.h"
#include "paint/glyph_mask_p.h"
#include "paint/text_layout.h"
#include "paint/text_style.h"
#include "platform/glib_ptr.h"

namespace brisk {

/// Text laid out as one box per character, for a machine without any font (logical pixels).
struct GlyphBoxes {
  std::vector<Rect> boxes;
  Size size;
};

/// One glyph placed without shaping (TextLayout::symbol). Its y offset is its baseline's, in Pango units
/// below the top of the line: Pango adds offsets to a point it is given as it does a line's baseline, so
/// the glyph lands on the same device pixel as in a laid-out line.
struct PlacedGlyph {
  GObjectPtr<PangoFont> font;
  PangoGlyphInfo glyph{};
};

struct TextLayout::Impl {
  GObjectPtr<PangoLayout> layout;  // null for a symbol, and when there are no fonts
  std::optional<PlacedGlyph> symbol;
  GlyphBoxes glyphBoxes;
  TextStyle style;
  Size size;
  GlyphMask mask;
  /// Whether a glyph has colours of its own, asked the first time a mask would be made.
  std::optional<bool> colourGlyphs;

  /// Whether there are glyphs to draw, rather than boxes.
  bool hasGlyphs() const { return layout || symbol; }
  /// Draws the glyphs with the top left of the text at `cairo`'s current point.
  void show(cairo_t* cairo) const;
  /// The glyphs' ink in Pango units from the top left of the text.
  PangoRectangle ink() const;
  /// Whether a glyph has colours of its own (hasColourGlyphs), for the text or the symbol alike.
  bool anyColourGlyph() const;
};

}  // namespace brisk
