/*
 * Keeps a tree of boxes laid out, painted and hit-tested. Changes set flags on a node and its
 * ancestors and ask the ViewTree for a frame; layout() later skips clean nodes, and paint() skips
 * those whose last painted area misses the clip. Only the root holds the tree pointer, so tree()
 * climbs the parent links. Parents and children refer to each other without owning, so
 * setChildren() and the destructor must keep the links right.
 */
#include "render/node.h"

#include <algorithm>
#include <atomic>

#include "paint/canvas.h"
#include "render/view_tree.h"

namespace brisk {

// The tree is reached through the parent, so a node must go before its parent does: once the
// parent has cleared the link, neither forget() nor the damage report happens.
Node::~Node() {
  if (ViewTree* owner = tree()) {
    owner->forget(*this);
    owner->addNodeDamage(_paintedRect);  // what it painted must be painted over
  }
  if (_parent != nullptr) std::erase(_parent->_children, this);
  for (Node* child : _children) child->_parent = nullptr;
}

void Node::setChildren(std::vector<Node*> children) {
  if (children == _children) return;
  ViewTree* owner = tree();
  for (Node* old : _children) {
    if (std::find(children.begin(), children.end(), old) != children.end()) continue;
    if (owner != nullptr) owner->addNodeDamage(old->_paintedRect);
    old->_parent = nullptr;
  }
  for (Node* child : children) {
    child->_parent = this;
    child->_needsPaint = true;
  }
  _children = std::move(children);
  invalidateLayout();
  invalidatePaint();
}

ViewTree* Node::tree() const {
  const Node* node = this;
  while (node->_parent != nullptr) node = node->_parent;
  return node->_tree;
}

void Node::layout(const Constraints& constraints) {
  if (!_needsLayout && constraints == _constraints) return;
  _constraints = constraints;
  const Size size = constraints.constrain(computeLayout(constraints));
  // Only a changed size asks for painting here; a node that looks different at the same size must
  // call invalidatePaint() itself.
  if (size != _size) {
    _size = size;
    invalidatePaint();
  }
  _needsLayout = false;
}

Size Node::computeLayout(const Constraints& constraints) {
  Size size = constraints.smallest();
  for (Node* child : _children) {
    child->layout(constraints);
    child->setOffset({});
    // Each axis takes its own maximum: children of 40 by 10 and 20 by 30 give 40 by 30.
    size = {std::max(size.width, child->size().width), std::max(size.height, child->size().height)};
  }
  return size;
}

void Node::setOffset(Point offset) {
  if (offset == _offset) return;
  _offset = offset;
  invalidatePaint();
}

Point Node::globalOffset() const {
  Point origin = _offset;
  for (const Node* node = _parent; node != nullptr; node = node->_parent) origin = origin + node->_offset;
  return origin;
}

void Node::invalidateLayout() {
  // Stops at the first marked node, relying on its ancestors being marked already.
  for (Node* node = this; node != nullptr && !node->_needsLayout; node = node->_parent)
    node->_needsLayout = true;
  if (ViewTree* owner = tree()) owner->requestFrame();
}

void Node::invalidatePaint() {
  _needsPaint = true;
  // Each marked node's ancestors are marked already, so the walk ends at the first one.
  for (Node* node = _parent; node != nullptr && !node->_descendantNeedsPaint; node = node->_parent)
    node->_descendantNeedsPaint = true;
  if (ViewTree* owner = tree()) owner->requestFrame();
}

void Node::paint(Canvas& canvas, Point origin, const Node* coveringNode) {
  paintSkipping(canvas, origin, canvas.clipBounds(), coveringNode);
}

// `skipping` is shared by reference across the whole walk, so reaching the covering node turns
// painting on for what follows, including paintOver() of its ancestors, whose paintSelf() was left
// out.
void Node::paintSkipping(Canvas& canvas, Point origin, const Rect& clip, const Node*& skipping) {
  if (!_paintedRect.intersects(clip)) return;
  if (skipping == this) skipping = nullptr;
  if (skipping == nullptr) paintSelf(canvas, origin);
  for (Node* child : _children) child->paintSkipping(canvas, origin + child->_offset, clip, skipping);
  // Painted over by the covering node when that comes later.
  if (skipping == nullptr) paintOver(canvas, origin);
}

void Node::hitTest(Point local, std::vector<Node*>& path) {
  if (!hitTestSelf(local)) return;
  for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
    const std::size_t before = path.size();
    (*it)->hitTest(local - (*it)->_offset, path);
    if (path.size() != before) break;  // the topmost child under the point takes it
  }
  path.push_back(this);
}

void Node::setSemantics(std::string label, SemanticRole role, SemanticTraits traits) {
  _semanticLabel = std::move(label);
  _semanticRole = role;
  _semanticTraits = traits;
}

SemanticsId Node::semanticsId() const {
  static std::atomic<SemanticsId> next = kWindowSemanticsId + 1;
  // Zero marks an id not yet given. The counter only has to hand out distinct values, so relaxed
  // ordering is enough.
  if (_semanticsId == 0) _semanticsId = next.fetch_add(1, std::memory_order_relaxed);
  return _semanticsId;
}

double Node::devicePixelRatio() const {
  const ViewTree* owner = tree();
  return owner ? owner->devicePixelRatio() : 1.0;
}

}  // namespace brisk
