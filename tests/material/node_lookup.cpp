/*
 * Finds a node by role and label with a depth-first walk that tests a node before its children,
 * and gives a node's box in window coordinates.
 */
#include "tests/material/node_lookup.h"

namespace brisk::testing {

Node* findNode(Node* root, SemanticRole role, std::string_view label) {
  if (root == nullptr) return nullptr;
  // Both must match, so a node with the right label but another role is passed over while its
  // children are still searched.
  if (root->semanticRole() == role && root->semanticLabel() == label) return root;
  for (Node* child : root->children()) {
    if (Node* found = findNode(child, role, label)) return found;
  }
  return nullptr;
}

Rect windowRect(const Node& node) {
  return Rect::fromOriginSize(node.globalOffset(), node.size());
}

}  // namespace brisk::testing
