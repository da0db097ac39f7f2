/*
 * Gives UTF-8 text an index by character, so that AT-SPI offsets can be used on it. The
 * constructor records the byte at which each character starts, and slice() and at() turn offsets
 * into byte positions through that list. The unit methods all rest on unitAt(): the neighbours of
 * a unit are found by asking it about the position just before or after.
 */
#include "host/atspi/text_offsets.h"

#include <algorithm>

namespace brisk::atspi {
namespace {

bool isContinuationByte(unsigned char byte) {
  // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
  return (byte & 0xC0) == 0x80;
}

}  // namespace

CharacterText::CharacterText(std::string_view utf8) : _text(utf8) {
  // For "aé!", four bytes long, the starts are 0, 1 and 3.
  for (std::size_t i = 0; i < _text.size(); ++i)
    if (!isContinuationByte(static_cast<unsigned char>(_text[i]))) _starts.push_back(i);
}

std::string CharacterText::slice(int start, int end) const {
  // The end is settled first because start is then clamped to it; a start beyond the end gives an
  // empty string.
  if (end < 0 || end > length()) end = length();
  start = std::clamp(start, 0, end);
  const std::size_t from = start < length() ? _starts[start] : _text.size();
  const std::size_t to = end < length() ? _starts[end] : _text.size();
  return _text.substr(from, to - from);
}

char32_t CharacterText::at(int offset) const {
  if (offset < 0 || offset >= length()) return 0;
  const std::size_t from = _starts[offset];
  const std::size_t to = offset + 1 < length() ? _starts[offset + 1] : _text.size();
  const auto lead = static_cast<unsigned char>(_text[from]);
  const std::size_t size = to - from;
  // The lead byte's marker bits, then six bits from each continuation byte.
  char32_t code = size == 1 ? lead : size == 2 ? lead & 0x1F : size == 3 ? lead & 0x0F : lead & 0x07;
  // For "é", bytes C3 A9, the lead leaves 3, and 3 << 6 | 0x29 is 0xE9.
  for (std::size_t i = from + 1; i < to; ++i)
    code = (code << 6) | (static_cast<unsigned char>(_text[i]) & 0x3F);
  return code;
}

TextRange CharacterText::unitAt(int offset, TextUnit unit) const {
  // Also what stops unitAfter() at the end of the text, where the next offset equals the length.
  if (offset < 0 || offset >= length()) return {};
  switch (unit) {
    case TextUnit::character:
      return {offset, offset + 1};
    case TextUnit::whole:
      return {0, length()};
    // In "go to it", offsets 0 to 2 all give {0, 3}, since the space belongs to the word before
    // it, and offset 3 gives {3, 6}.
    case TextUnit::word: {
      const auto space = [this](int i) { return at(i) == U' ' || at(i) == U'\t' || at(i) == U'\n'; };
      // Back to where this word starts (after the previous word's spaces), then on past its own spaces.
      int start = offset;
      while (start > 0 && space(start)) --start;
      while (start > 0 && !space(start - 1)) --start;
      // Spaces that open the text are a unit of their own.
      int end = start;
      while (end < length() && !space(end)) ++end;
      while (end < length() && space(end)) ++end;
      return {start, end};
    }
  }
  return {};
}

TextRange CharacterText::unitBefore(int offset, TextUnit unit) const {
  const TextRange current = unitAt(offset, unit);
  // An empty unit means the offset was outside the text; a start of 0 means nothing comes before.
  if (current.start == current.end || current.start == 0) return {};
  return unitAt(current.start - 1, unit);
}

TextRange CharacterText::unitAfter(int offset, TextUnit unit) const {
  const TextRange current = unitAt(offset, unit);
  if (current.start == current.end) return {};
  // Units touch without gaps, so the end of one is the first offset of the next.
  return unitAt(current.end, unit);
}

}  // namespace brisk::atspi
