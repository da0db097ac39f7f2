/*
 * Lets an element keep one node across rebuilds: mounting creates it, updates reconfigure it, and
 * unmounting destroys it after the children's elements.
 */
#include "render/render_view.h"

namespace brisk {

std::unique_ptr<Element> RenderView::createElement() const {
  return std::make_unique<RenderElement>();
}

void RenderElement::visitChildren(const std::function<void(Element&)>& visitor) {
  for (auto& child : _children) visitor(*child);
}

void RenderElement::childNodesChanged() {
  std::vector<Node*> nodes;
  nodes.reserve(_children.size());
  // Elements without a node are left out, so the node's list can be shorter than `_children`; the
  // order stays the same.
  for (auto& child : _children) {
    if (Node* childNode = child->node()) nodes.push_back(childNode);
  }
  _node->setChildren(std::move(nodes));
}

void RenderElement::didMount() {
  _node = renderView().createNode();
  updateChildren(_children, renderView().children());
  childNodesChanged();
}

void RenderElement::didUpdate(const Child&) {
  renderView().updateNode(*_node);
  updateChildren(_children, renderView().children());
}

void RenderElement::willUnmount() {
  // Children first, so that each node leaves while its parent node still exists.
  for (auto& child : _children) child->unmount();
  _children.clear();
  _node.reset();
}

}  // namespace brisk
