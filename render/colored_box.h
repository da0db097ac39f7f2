#pragma once

#include "core/color.h"
#include "render/render_view.h"

namespace brisk {

/// Fills its box with a colour, optionally with rounded corners, behind its child.
class ColoredBox final : public SingleChildRenderView {
 public:
  ColoredBox(Color color, Child child = {}, double cornerRadius = 0)
      : SingleChildRenderView(std::move(child)), _color(color), _cornerRadius(cornerRadius) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  Color _color;
  double _cornerRadius;
};

}  // namespace brisk
