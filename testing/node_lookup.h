#pragma once

#include <optional>
#include <string_view>

#include "core/geometry.h"
#include "render/node.h"

namespace brisk::testing {

/// The first node, depth first from `root`, whose semantic label is `label` and, when `role` is given,
/// whose role is `role`; nullptr if there is none.
Node* findNode(Node* root, std::string_view label, std::optional<SemanticRole> role = std::nullopt);

/// The node's box in window coordinates, logical pixels.
Rect windowRect(const Node& node);

}  // namespace brisk::testing
