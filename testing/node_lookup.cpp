/*
 * Searches a node tree for a semantic label, testing a parent before its children and stopping at
 * the first hit, and gives a node's box from its global offset and size.
 */
#include "testing/node_lookup.h"

namespace brisk::testing {

Node* findNode(Node* root, std::string_view label, std::optional<SemanticRole> role) {
  if (root == nullptr) return nullptr;
  if (root->semanticLabel() == label && (!role || root->semanticRole() == *role)) return root;
  for (Node* child : root->children()) {
    if (Node* found = findNode(child, label, role)) return found;
  }
  return nullptr;
}

Rect windowRect(const Node& node) {
  return Rect::fromOriginSize(node.globalOffset(), node.size());
}

}  // namespace brisk::testing
