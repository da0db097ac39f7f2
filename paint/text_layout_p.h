#pragma once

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

struct TextLayout::Impl {
  GObjectPtr<PangoLayout> layout;  // null when there are no fonts
  GlyphBoxes glyphBoxes;
  TextStyle style;
  Size size;
  GlyphMask mask;
  /// Whether a glyph has colours of its own, asked the first time a mask would be made.
  std::optional<bool> colourGlyphs;
};

}  // namespace brisk
