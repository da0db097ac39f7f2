/*
 * Builds a text view for one code point, encoded as UTF-8 and centred in a box of `_size` by
 * `_size`.
 */
#include "render/glyph.h"

#include <string>

#include "render/align.h"
#include "render/fixed_size.h"
#include "render/text_defaults.h"
#include "render/text_view.h"

namespace brisk {
namespace {

// The lead byte's high bits give the sequence length and each later byte carries six bits: U+20AC
// takes the third branch and becomes E2 82 AC.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

Child Glyph::build(BuildContext& context) const {
  TextStyle style;
  style.family = _family;
  style.size = _size;
  style.lineHeight = _size;
  // The context is asked for the default colour only when none was given.
  style.color = _color ? *_color : TextDefaults::of(context).color;
  return FixedSize(_size, _size, Center(RawText(utf8(_codePoint), std::move(style), SemanticRole::none)));
}

}  // namespace brisk
