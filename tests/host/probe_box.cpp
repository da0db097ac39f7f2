/*
 * Implements the node behind ProbeBox, which paints one colour and appends the input it receives
 * to the Probe in its options. createNode makes the node from the view's options, and updateNode
 * later hands the same node new ones. The Probe belongs to the test, and with a null probe nothing
 * is recorded.
 */
#include "tests/host/probe_box.h"

#include "paint/canvas.h"
#include "render/view_tree.h"

namespace brisk::testing {
namespace {

class ProbeNode final : public Node {
 public:
  explicit ProbeNode(ProbeBox::Options options) : _options(options) {}

  void setOptions(ProbeBox::Options options) {
    // Compared before the options are replaced. The other options are read afresh when needed, so
    // only a new colour calls for a repaint.
    if (options.color != _options.color) invalidatePaint();
    _options = options;
  }

  bool handlesPointer() const override { return _options.handlesPointer; }
  void handlePointer(const PointerEvent& event, Point) override {
    if (_options.probe == nullptr) return;
    // Both lists grow in the same call, so an index means the same event in each.
    _options.probe->pointer.push_back(event);
    _options.probe->pointerTimes.push_back(tree()->scheduler().now());
  }
  bool wantsHover() const override { return _options.wantsHover; }
  void setHovered(bool hovered) override {
    if (_options.probe != nullptr) _options.probe->hovered.push_back(hovered);
  }
  bool focusable() const override { return _options.focusable; }
  void setFocusShown(bool shown) override {
    if (_options.probe != nullptr) _options.probe->focused.push_back(shown);
  }
  bool handleKey(const KeyEvent& event) override {
    if (_options.probe != nullptr) _options.probe->keys.push_back(event);
    // Reports the key as handled even when there is no probe to record it.
    return true;
  }

 protected:
  Size computeLayout(const Constraints& constraints) override {
    // The size returned here is dropped, so the child never decides how large the box is.
    Node::computeLayout(constraints);
    return constraints.biggest();
  }
  void paintSelf(Canvas& canvas, Point origin) override {
    canvas.fillRect(Rect::fromOriginSize(origin, size()), _options.color);
  }

 private:
  ProbeBox::Options _options;
};

}  // namespace

std::unique_ptr<Node> ProbeBox::createNode() const {
  return std::make_unique<ProbeNode>(_options);
}

void ProbeBox::updateNode(Node& node) const {
  static_cast<ProbeNode&>(node).setOptions(_options);
}

}  // namespace brisk::testing
