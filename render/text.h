#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/color.h"
#include "core/geometry.h"

namespace brisk {

/// How a run of text looks. Sizes are logical pixels.
struct TextStyle {
  std::string family = "sans-serif";
  double size = 14;
  /// Height of each line; 0 keeps the font's own.
  double lineHeight = 0;
  double letterSpacing = 0;
  int weight = 400;
  Color color{0xFF000000};

  bool operator==(const TextStyle&) const = default;
};

/// One paragraph of shaped text, ready to measure and paint. Font rendering options are pinned
/// (greyscale antialiasing, no hinting, unhinted metrics) so the same text gives the same pixels anywhere.
class TextLayout {
 public:
  /// Lays out `text` in `style`, wrapping at `maxWidth`, for a surface of `devicePixelRatio`.
  TextLayout(std::string_view text, const TextStyle& style, double maxWidth = kInfinity,
             double devicePixelRatio = 1.0);
  TextLayout(TextLayout&&) noexcept;
  TextLayout& operator=(TextLayout&&) noexcept;
  ~TextLayout();

  /// The laid-out extent in logical pixels: the widest line by the sum of the line heights.
  Size size() const;
  const TextStyle& style() const;

 private:
  friend class Canvas;
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

/// True when fontconfig has a font of this family (not just a substitute).
bool fontFamilyAvailable(std::string_view family);

}  // namespace brisk
