/*
 * Draws an icon as a single glyph of the Material Icons font.
 */
#include "material/icon.h"

#include "render/glyph.h"

namespace brisk {

Child Icon::build(BuildContext&) const {
  return Glyph("Material Icons", _icon.codePoint, _size, _color);
}

}  // namespace brisk
