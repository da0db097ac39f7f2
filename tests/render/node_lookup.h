#pragma once

#include <string_view>

#include "render/node.h"

namespace brisk::test {

/// The first node, depth first, whose semantic label is `label`, or nullptr.
inline Node* findNode(Node* root, std::string_view label) {
  if (root == nullptr) return nullptr;
  if (root->semanticLabel() == label) return root;
  for (Node* child : root->children()) {
    if (Node* found = findNode(child, label)) return found;
  }
  return nullptr;
}

/// A node's box in window coordinates (logical pixels).
inline Rect globalRect(const Node& node) {
  return Rect::fromOriginSize(node.globalOffset(), node.size());
}

}  // namespace brisk::test
