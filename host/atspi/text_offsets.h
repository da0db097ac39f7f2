#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brisk::atspi {

/// How much text a screen reader asks for around an offset.
enum class TextUnit {
  character,
  /// A word with the spaces after it, as reading word by word wants.
  word,
  /// The whole text: the toolkit's texts are single paragraphs of one line.
  whole,
};

/// A range of characters [start, end).
struct TextRange {
  int start = 0;
  int end = 0;
  bool operator==(const TextRange&) const = default;
};

/// UTF-8 text addressed by character offsets (Unicode code points), which is how AT-SPI counts. Offsets
/// from outside are clamped, never trusted.
class CharacterText {
 public:
  explicit CharacterText(std::string_view utf8);

  int length() const { return static_cast<int>(_starts.size()); }
  /// The characters in [start, end); an `end` below 0 means the end of the text.
  std::string slice(int start, int end) const;
  std::string slice(TextRange range) const { return slice(range.start, range.end); }
  /// The code point at `offset`, or 0 outside the text.
  char32_t at(int offset) const;
  /// The unit that holds `offset`; empty when the offset lies outside the text.
  TextRange unitAt(int offset, TextUnit unit) const;
  /// The unit before, or after, the one that holds `offset`; empty when there is none.
  TextRange unitBefore(int offset, TextUnit unit) const;
  TextRange unitAfter(int offset, TextUnit unit) const;

 private:
  std::string _text;
  std::vector<std::size_t> _starts;  // byte where each character starts
};

}  // namespace brisk::atspi
