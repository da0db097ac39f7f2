/*
 * Shows text in two steps: Text settles the style and applies the platform's text scale, and
 * RawText makes a node that shapes and paints the result. The node shapes during layout and keeps
 * that for painting, until its content or the layout conditions change.
 */
#include "render/text_view.h"

#include <optional>

#include "core/platform_settings.h"
#include "paint/canvas.h"
#include "paint/text_layout.h"
#include "render/text_defaults.h"

namespace brisk {
namespace {

class TextNode final : public Node {
 public:
  TextNode(std::string text, TextStyle style) : _text(std::move(text)), _style(std::move(style)) {}

  void setContent(const std::string& text, const TextStyle& style) {
    if (text == _text && style == _style) return;
    _text = text;
    _style = style;
    // computeLayout() compares only width and pixel ratio, so a new text or style has to drop the
    // old shaping here.
    _layout.reset();
    invalidateLayout();
    invalidatePaint();
  }

 protected:
  Size computeLayout(const Constraints& constraints) override {
    const double ratio = devicePixelRatio();
    // Shaping is the costly part; keep the layout while text, style, width and pixel ratio stay put.
    if (!_layout || _layoutWidth != constraints.maxWidth || _layoutRatio != ratio) {
      _layout.emplace(_text, _style, constraints.maxWidth, ratio);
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
  std::optional<TextLayout> _layout;
  double _layoutWidth = 0;
  double _layoutRatio = 0;
};

}  // namespace

Child Text::build(BuildContext& context) const {
  TextStyle style = _style ? *_style : TextDefaults::of(context);
  const double scale = Platform::of(context).textScale;
  // Scales a copy: size 14 at a scale of 1.5 becomes 21. A line height of 0 stays 0 and so still
  // means the font's own.
  style.size *= scale;
  style.lineHeight *= scale;
  return RawText(_text, std::move(style));
}

std::unique_ptr<Node> RawText::createNode() const {
  auto node = std::make_unique<TextNode>(_text, _style);
  node->setSemantics(_text, _role);
  return node;
}

void RawText::updateNode(Node& node) const {
  static_cast<TextNode&>(node).setContent(_text, _style);
  // The label follows the text, so screen readers get the new wording too.
  node.setSemantics(_text, _role);
}

}  // namespace brisk
