#pragma once

#include "render/node_view.h"

namespace brisk {

/// Insets its child by the given space on each side.
class Padding final : public SingleChildNodeView {
 public:
  Padding(EdgeInsets padding, Child child) : SingleChildNodeView(std::move(child)), _padding(padding) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  EdgeInsets _padding;
};

}  // namespace brisk
