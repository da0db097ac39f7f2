/*
 * Puts the options' label, role and traits on a plain node, when created and when updated.
 */
#include "render/semantics_view.h"

namespace brisk {

std::unique_ptr<Node> Semantics::createNode() const {
  auto node = std::make_unique<Node>();
  updateNode(*node);
  return node;
}

void Semantics::updateNode(Node& node) const {
  node.setSemantics(_options.label, _options.role, _options.traits);
}

}  // namespace brisk
