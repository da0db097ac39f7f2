/*
 * Lays out a page's body, app bar and floating button within the biggest size the constraints
 * allow. The view hands flags and a text direction to its node, which uses the flags to tell the
 * children apart. The app bar is measured before the body because its height decides where the
 * body starts and how much is left for it.
 */
#include "material/page_layout_node_view.h"

#include <algorithm>

namespace brisk {
namespace {

class PageLayoutNode final : public Node {
 public:
  PageLayoutNode(PageLayoutNodeView::Parts parts, TextDirection direction)
      : _parts(parts), _direction(direction) {}

  void configure(PageLayoutNodeView::Parts parts, TextDirection direction) {
    // Equal values return early, so a rebuild that changes neither causes no new layout from here.
    if (parts == _parts && direction == _direction) return;
    _parts = parts;
    _direction = direction;
    invalidateLayout();
  }

 protected:
  Size computeLayout(const Constraints& constraints) override {
    const Size size = constraints.biggest();
    const std::vector<Node*>& parts = children();
    // Advances only past parts that are present: with a body and a button but no app bar, they are
    // children 0 and 1. A flag without its child makes at() throw.
    std::size_t next = 0;
    Node* body = _parts.body ? parts.at(next++) : nullptr;
    Node* appBar = _parts.appBar ? parts.at(next++) : nullptr;
    Node* fab = _parts.floatingActionButton ? parts.at(next++) : nullptr;

    double top = 0;
    if (appBar != nullptr) {
      appBar->layout({size.width, size.width, 0, size.height});
      appBar->setOffset({});
      top = appBar->size().height;
    }
    if (body != nullptr) {
      // A page 600 high with a bar of 64 leaves the body 536; the clamp keeps the height from
      // going negative.
      body->layout(Constraints::tight({size.width, std::max(0.0, size.height - top)}));
      body->setOffset({0, top});
    }
    if (fab != nullptr) {
      fab->layout(Constraints::loose(size));
      const double margin = PageLayoutNodeView::kFabMargin;
      // In a page 400 wide, a button 56 wide sits at 400 - 16 - 56 = 328 for left-to-right text,
      // otherwise at 16.
      const double x = _direction == TextDirection::ltr ? size.width - margin - fab->size().width : margin;
      fab->setOffset({x, size.height - margin - fab->size().height});
    }
    return size;
  }

 private:
  PageLayoutNodeView::Parts _parts;
  TextDirection _direction;
};

}  // namespace

std::unique_ptr<Node> PageLayoutNodeView::createNode() const {
  return std::make_unique<PageLayoutNode>(_parts, _direction);
}

void PageLayoutNodeView::updateNode(Node& node) const {
  static_cast<PageLayoutNode&>(node).configure(_parts, _direction);
}

}  // namespace brisk
