#include "render/glyph.h"

#include <optional>
#include <string>

#include "paint/canvas.h"
#include "paint/text_layout.h"
#include "render/align.h"
#include "render/fixed_size.h"
#include "render/node_view.h"
#include "render/text_defaults.h"

namespace brisk {
namespace {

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

class SymbolNode final : public Node {
 public:
  SymbolNode(char32_t codePoint, TextStyle style) : _codePoint(codePoint), _style(std::move(style)) {}

  void setContent(char32_t codePoint, const TextStyle& style) {
    if (codePoint == _codePoint && style == _style) return;
    _codePoint = codePoint;
    _style = style;
    _layout.reset();
    invalidateLayout();
    invalidatePaint();
  }

 protected:
  Size computeLayout(const Constraints& constraints) override {
    (void)constraints;
    const double ratio = devicePixelRatio();
    if (!_layout || _layoutRatio != ratio) {
      _layout.emplace(TextLayout::symbol(_codePoint, _style, ratio));
      _layoutRatio = ratio;
    }
    return _layout->size();
  }

  void paintSelf(Canvas& canvas, Point origin) override {
    if (_layout) canvas.drawText(*_layout, origin);
  }

 private:
  char32_t _codePoint;
  TextStyle _style;
  std::optional<TextLayout> _layout;
  double _layoutRatio = 0;
};

/// A symbol drawn as one glyph of its font, which screen readers pass over.
class RawSymbol final : public NodeView {
 public:
  RawSymbol(char32_t codePoint, TextStyle style) : _codePoint(codePoint), _style(std::move(style)) {}

  std::unique_ptr<Node> createNode() const override {
    auto node = std::make_unique<SymbolNode>(_codePoint, _style);
    node->setSemantics(utf8(_codePoint), SemanticRole::none);
    return node;
  }

  void updateNode(Node& node) const override {
    static_cast<SymbolNode&>(node).setContent(_codePoint, _style);
    node.setSemantics(utf8(_codePoint), SemanticRole::none);
  }

 private:
  char32_t _codePoint;
  TextStyle _style;
};

}  // namespace

Child Glyph::build(BuildContext& context) const {
  TextStyle style;
  style.family = _family;
  style.size = _size;
  style.lineHeight = _size;
  style.color = _color ? *_color : TextDefaults::of(context).color;
  return FixedSize(_size, _size, Center(RawSymbol(_codePoint, std::move(style))));
}

}  // namespace brisk
