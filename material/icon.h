#pragma once

#include <optional>

#include "core/color.h"
#include "core/stateless_view.h"

namespace brisk {

/// A glyph of the Material Icons font, named by its code point.
struct IconData {
  char32_t codePoint;
};

/// The Material icons this toolkit names; add more by their code points in the Material Icons font.
namespace Icons {
inline constexpr IconData add{0xE145};
inline constexpr IconData close{0xE5CD};
inline constexpr IconData menu{0xE5D2};
}  // namespace Icons

/// Draws a Material icon centred in a square of `size` logical pixels, in `color` or the default text
/// colour.
class Icon final : public StatelessView {
 public:
  explicit Icon(IconData icon, double size = 24, std::optional<Color> color = std::nullopt)
      : _icon(icon), _size(size), _color(color) {}

  Child build(BuildContext& context) const override;

 private:
  IconData _icon;
  double _size;
  std::optional<Color> _color;
};

}  // namespace brisk
