/*
 * Turns text views into nodes that shape and draw. Text settles its style and the platform's scale
 * while building and hands RawText one finished style; RawText and RawSymbol create a TextNode and
 * later push new values into it. The node shapes text during layout and paints the kept result, so
 * painting draws nothing until a layout has run.
 */
#include "render/text_view.h"

#include <optional>

#include "core/platform_settings.h"
#include "paint/canvas.h"
#include "paint/text_layout.h"
#include "render/text_defaults.h"

namespace brisk {
namespace {

// Encodes by range, from one to four bytes. U+20AC falls in the three-byte range and becomes E2 82
// AC.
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

/// Text, or one symbol (a non-zero `symbol`, whose character `text` holds).
class TextNode final : public Node {
 public:
  TextNode(std::string text, TextStyle style, char32_t symbol)
      : _text(std::move(text)), _style(std::move(style)), _symbol(symbol) {}

  void setContent(const std::string& text, const TextStyle& style, char32_t symbol) {
    // A rebuild with equal values stops here and costs neither layout nor painting.
    if (text == _text && style == _style && symbol == _symbol) return;
    _text = text;
    _style = style;
    _symbol = symbol;
    // computeLayout() compares only width and pixel ratio, so a layout shaped from the old content
    // must be dropped here.
    _layout.reset();
    invalidateLayout();
    invalidatePaint();
  }

 protected:
  Size computeLayout(const Constraints& constraints) override {
    const double ratio = devicePixelRatio();
    // Shaping is the costly part; keep the layout while text, style, width and pixel ratio stay put. A
    // symbol does not wrap, so the width does not matter to it.
    const bool widthChanged = _symbol == 0 && _layoutWidth != constraints.maxWidth;
    if (!_layout || widthChanged || _layoutRatio != ratio) {
      _layout.emplace(_symbol != 0 ? TextLayout::symbol(_symbol, _style, ratio)
                                   : TextLayout(_text, _style, constraints.maxWidth, ratio));
      // This is the width offered, not the width the text took, as the next call compares it with
      // its own constraint.
      _layoutWidth = constraints.maxWidth;
      _layoutRatio = ratio;
    }
    return _layout->size();
  }

  void paintSelf(Canvas& canvas, Point origin) override {
    if (_layout) canvas.drawText(*_layout, origin);
  }

 private:
  std::string _text;
  TextStyle _style;
  char32_t _symbol;
  std::optional<TextLayout> _layout;
  double _layoutWidth = 0;
  double _layoutRatio = 0;
};

}  // namespace

Child Text::build(BuildContext& context) const {
  TextStyle style = _style ? *_style : TextDefaults::of(context);
  const double scale = Platform::of(context).textScale;
  // The style is a local copy, so repeated builds do not compound the scale. At a scale of 1.5,
  // size 16 and line height 24 become 24 and 36.
  style.size *= scale;
  style.lineHeight *= scale;
  return RawText(_text, std::move(style));
}

std::unique_ptr<Node> RawText::createNode() const {
  auto node = std::make_unique<TextNode>(_text, _style, 0);
  node->setSemantics(_text, _role);
  return node;
}

void RawText::updateNode(Node& node) const {
  // The cast relies on the node having come from createNode() above. The zero symbol selects
  // ordinary, wrapping text.
  static_cast<TextNode&>(node).setContent(_text, _style, 0);
  node.setSemantics(_text, _role);
}

std::unique_ptr<Node> RawSymbol::createNode() const {
  const std::string character = utf8(_codePoint);
  auto node = std::make_unique<TextNode>(character, _style, _codePoint);
  node->setSemantics(character, SemanticRole::none);
  return node;
}

void RawSymbol::updateNode(Node& node) const {
  const std::string character = utf8(_codePoint);
  static_cast<TextNode&>(node).setContent(character, _style, _codePoint);
  node.setSemantics(character, SemanticRole::none);
}

}  // namespace brisk
