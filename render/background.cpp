/*
 * Paints a plain or rounded rectangle the size of its node. The view hands colour and radius to a
 * BackgroundNode, which keeps them for painting and asks for a repaint when either changes.
 */
#include "render/background.h"

#include "paint/canvas.h"

namespace brisk {
namespace {

class BackgroundNode final : public Node {
 public:
  BackgroundNode(Color color, double cornerRadius) : _color(color), _cornerRadius(cornerRadius) {}

  void setFill(Color color, double cornerRadius) {
    if (color == _color && cornerRadius == _cornerRadius) return;
    _color = color;
    _cornerRadius = cornerRadius;
    // Neither value enters computeLayout(), so a new fill needs no new layout.
    invalidatePaint();
  }

 protected:
  Size computeLayout(const Constraints& constraints) override {
    // With no child, take all the space offered: a coloured box is usually a background.
    if (children().empty()) return constraints.biggest();
    // With a child, the base class's layout decides the size, and the fill follows it through
    // size().
    return Node::computeLayout(constraints);
  }

  void paintSelf(Canvas& canvas, Point origin) override {
    const Rect box = Rect::fromOriginSize(origin, size());
    if (_cornerRadius > 0) {
      canvas.fillRoundRect(box, _cornerRadius, _color);
    } else {
      canvas.fillRect(box, _color);
    }
  }

 private:
  Color _color;
  double _cornerRadius;
};

}  // namespace

std::unique_ptr<Node> Background::createNode() const {
  return std::make_unique<BackgroundNode>(_color, _cornerRadius);
}

void Background::updateNode(Node& node) const {
  static_cast<BackgroundNode&>(node).setFill(_color, _cornerRadius);
}

}  // namespace brisk
