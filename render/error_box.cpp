/*
 * Draws a message on a filled box in place of failed content. Layout shapes the text for the
 * available width and keeps the result, which painting then draws, so a layout must come before
 * any text shows. A new message drops that result and requests both layout and paint.
 */
#include "render/error_box.h"

#include <optional>

#include "paint/canvas.h"
#include "paint/text_layout.h"

namespace brisk {
namespace {

constexpr double kPadding = 8;

class ErrorBoxNode final : public Node {
 public:
  explicit ErrorBoxNode(std::string message) : _message(std::move(message)) {}

  void setMessage(const std::string& message) {
    if (message == _message) return;
    _message = message;
    _layout.reset();
    invalidateLayout();
    invalidatePaint();
  }

 protected:
  Size computeLayout(const Constraints& constraints) override {
    // Text needs some width to wrap at, so an unbounded one falls back to 400, which leaves 384
    // after padding on both sides.
    const double width = constraints.maxWidth == kInfinity ? 400 : constraints.maxWidth;
    TextStyle style;
    style.size = 12;
    style.lineHeight = 16;
    style.color = Color(0xFFFFFFFF);
    // The clamp keeps the text width from going negative in a box narrower than its padding.
    _layout.emplace(_message, style, std::max(0.0, width - 2 * kPadding), devicePixelRatio());
    const Size text = _layout->size();
    // Take the space offered where it is bounded, so the box stands where the subtree would have.
    return constraints.constrain(
        {constraints.maxWidth == kInfinity ? text.width + 2 * kPadding : constraints.maxWidth,
         constraints.maxHeight == kInfinity ? text.height + 2 * kPadding : constraints.maxHeight});
  }

  void paintSelf(Canvas& canvas, Point origin) override {
    canvas.fillRect(Rect::fromOriginSize(origin, size()), ErrorBox::kBackground);
    if (_layout) {
      canvas.save();
      // The message can need more height than the box was given; the clip keeps the excess off
      // neighbouring content.
      canvas.clipRect(Rect::fromOriginSize(origin, size()));
      canvas.drawText(*_layout, origin + Point{kPadding, kPadding});
      canvas.restore();
    }
  }

 private:
  std::string _message;
  std::optional<TextLayout> _layout;
};

}  // namespace

std::unique_ptr<Node> ErrorBox::createNode() const {
  return std::make_unique<ErrorBoxNode>(_message);
}

void ErrorBox::updateNode(Node& node) const {
  static_cast<ErrorBoxNode&>(node).setMessage(_message);
}

}  // namespace brisk
