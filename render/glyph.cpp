/*
 * Composes the symbol from other views, taking nothing but a missing colour from the context.
 */
#include "render/glyph.h"

#include "render/align.h"
#include "render/fixed_size.h"
#include "render/text_defaults.h"
#include "render/text_view.h"

namespace brisk {

Child Glyph::build(BuildContext& context) const {
  TextStyle style;
  style.family = _family;
  style.size = _size;
  // Left at 0, the line would take the font's own height, not the square's.
  style.lineHeight = _size;
  style.color = _color ? *_color : TextDefaults::of(context).color;
  return FixedSize(_size, _size, Center(RawSymbol(_codePoint, std::move(style))));
}

}  // namespace brisk
