#include "plugins/apple/ns_string.h"

#include <stdexcept>
#include <vector>

namespace brisk::plugins::apple {
namespace {

/// How a UTF-8 sequence starts: its length in bytes, the payload bits of its first byte and the
/// smallest code point it may encode (anything below is an overlong form).
struct Lead {
  int length;
  char32_t bits;
  char32_t smallest;
};

std::optional<Lead> leadOf(unsigned char byte) {
  if (byte < 0x80) return Lead{1, byte, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return Lead{2, byte & 0x1Fu, 0x80};
  if (byte >= 0xE0 && byte <= 0xEF) return Lead{3, byte & 0x0Fu, 0x800};
  if (byte >= 0xF0 && byte <= 0xF4) return Lead{4, byte & 0x07u, 0x10000};
  return std::nullopt;
}

/// UTF-16 code units for valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), else
/// nullopt. Done here rather than by Foundation because its byte-based initialisers are alloc/init pairs,
/// and this file stays free of ownership rules that differ with and without ARC.
std::optional<std::vector<unichar>> utf16FromUtf8(std::string_view text) {
  std::vector<unichar> units;
  units.reserve(text.size());
  std::size_t index = 0;
  while (index < text.size()) {
    const auto lead = leadOf(static_cast<unsigned char>(text[index]));
    if (!lead || text.size() - index < static_cast<std::size_t>(lead->length)) return std::nullopt;
    char32_t point = lead->bits;
    for (int offset = 1; offset < lead->length; ++offset) {
      const auto next = static_cast<unsigned char>(text[index + static_cast<std::size_t>(offset)]);
      if ((next & 0xC0u) != 0x80u) return std::nullopt;
      point = (point << 6) | (next & 0x3Fu);
    }
    if (point < lead->smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return std::nullopt;
    if (point >= 0x10000) {
      point -= 0x10000;
      units.push_back(static_cast<unichar>(0xD800 + (point >> 10)));
      units.push_back(static_cast<unichar>(0xDC00 + (point & 0x3FFu)));
    } else {
      units.push_back(static_cast<unichar>(point));
    }
    index += static_cast<std::size_t>(lead->length);
  }
  return units;
}

}  // namespace

NSString* nsString(std::string_view utf8, std::string_view what) {
  const auto units = utf16FromUtf8(utf8);
  if (!units) throw std::invalid_argument(std::string(what) + " is not valid UTF-8");
  if (units->empty()) return @"";
  return [NSString stringWithCharacters:units->data() length:units->size()];
}

std::optional<std::string> utf8String(NSString* text) {
  if (text == nil) return std::nullopt;
  // Unlike -UTF8String, the data keeps NUL characters, and it is nil for unpaired surrogates.
  NSData* data = [text dataUsingEncoding:NSUTF8StringEncoding];
  if (data == nil) return std::nullopt;
  return std::string(static_cast<const char*>([data bytes]), [data length]);
}

}  // namespace brisk::plugins::apple
