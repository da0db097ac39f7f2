/*
 * Connects view elements to nodes: the element keeps its children's elements, gathers their nodes
 * and hands them to its own node in the same order.
 */
#include "render/node_view.h"

namespace brisk {

std::unique_ptr<Element> NodeView::createElement() const {
  return std::make_unique<NodeViewElement>();
}

void NodeViewElement::visitChildren(const std::function<void(Element&)>& visitor) {
  for (auto& child : _children) visitor(*child);
}

void NodeViewElement::childNodesChanged() {
  std::vector<Node*> nodes;
  nodes.reserve(_children.size());
  for (auto& child : _children) {
    if (Node* childNode = child->node()) nodes.push_back(childNode);
  }
  _node->setChildren(std::move(nodes));
}

// The node comes first because childNodesChanged() dereferences it; the list is handed over last,
// once the children's elements exist.
void NodeViewElement::didMount() {
  _node = renderView().createNode();
  reconcileChildren(_children, renderView().children());
  childNodesChanged();
}

void NodeViewElement::didUpdate(const Child&) {
  renderView().updateNode(*_node);
  reconcileChildren(_children, renderView().children());
}

void NodeViewElement::willUnmount() {
  // Children first, so that each node leaves while its parent node still exists.
  for (auto& child : _children) child->unmount();
  _children.clear();
  _node.reset();
}

}  // namespace brisk
