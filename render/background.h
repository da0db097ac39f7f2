#pragma once

#include "core/color.h"
#include "render/node_view.h"

namespace brisk {

/// Fills its box with a colour, optionally with rounded corners, behind its child.
class Background final : public SingleChildNodeView {
 public:
  Background(Color color, Child child = {}, double cornerRadius = 0)
      : SingleChildNodeView(std::move(child)), _color(color), _cornerRadius(cornerRadius) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  Color _color;
  double _cornerRadius;
};

}  // namespace brisk
