#pragma once

#include <memory>
#include <string_view>

#include "core/geometry.h"
#include "paint/text_style.h"

namespace brisk {

/// One paragraph of shaped text, ready to measure and paint. Font rendering options are pinned
/// (greyscale antialiasing, no hinting, unhinted metrics) so the same text gives the same pixels anywhere.
class TextLayout {
 public:
  /// Lays out `text` in `style`, wrapping at `maxWidth`, for a surface of `devicePixelRatio`.
  TextLayout(std::string_view text, const TextStyle& style, double maxWidth = kInfinity,
             double devicePixelRatio = 1.0);
  /// One character of a symbol font, such as an icon, in `style`'s font alone: its glyph is taken from
  /// the font's character map without shaping or fallback, which spares the font metrics and the search
  /// through other fonts that laying out text costs. Letter spacing does not apply. A character the font
  /// lacks shows as a box holding its code, where
  /// text would look for it in other fonts.
  static TextLayout symbol(char32_t codePoint, const TextStyle& style, double devicePixelRatio = 1.0);

  TextLayout(TextLayout&&) noexcept;
  TextLayout& operator=(TextLayout&&) noexcept;
  ~TextLayout();

  /// The laid-out extent in logical pixels: the widest line by the sum of the line heights.
  Size size() const;
  const TextStyle& style() const;

 private:
  friend class Canvas;
  struct Impl;
  explicit TextLayout(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace brisk
