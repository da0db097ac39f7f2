#pragma once

#include <string_view>

#include "core/geometry.h"
#include "render/node.h"

namespace brisk::testing {

/// The first node, depth first from `root`, with this role and semantic label; nullptr if none.
Node* findNode(Node* root, SemanticRole role, std::string_view label);

/// The node's box in window coordinates, logical pixels.
Rect windowRect(const Node& node);

}  // namespace brisk::testing
