#pragma once

#include <optional>

#include "render/node_view.h"

namespace brisk {

/// Gives its child a fixed width, height or both (logical pixels), within what its parent allows.
class FixedSize final : public SingleChildNodeView {
 public:
  FixedSize(std::optional<double> width, std::optional<double> height, Child child = {})
      : SingleChildNodeView(std::move(child)), _width(width), _height(height) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  std::optional<double> _width;
  std::optional<double> _height;
};

}  // namespace brisk
