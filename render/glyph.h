#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/color.h"
#include "core/stateless_view.h"

namespace brisk {

/// One character of a font drawn as a symbol: centred in a square of `size` logical pixels, one line of
/// that height, in `color` or the default text colour. Screen readers pass over it.
class Glyph final : public StatelessView {
 public:
  Glyph(std::string family, char32_t codePoint, double size, std::optional<Color> color = std::nullopt)
      : _family(std::move(family)), _codePoint(codePoint), _size(size), _color(color) {}

  Child build(BuildContext& context) const override;

 private:
  std::string _family;
  char32_t _codePoint;
  double _size;
  std::optional<Color> _color;
};

}  // namespace brisk
