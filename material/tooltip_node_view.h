#pragma once

#include <functional>
#include <string>

#include "paint/text_style.h"
#include "render/node_view.h"

namespace brisk {

/// The node side of Tooltip, which is the view screens use. Reports hover and presses on its child without
/// taking them, and paints the message bubble above the child (or below it when there is no room above),
/// centred on it and kept inside the window. The bubble fades in and out as `visible` changes.
class TooltipNodeView final : public SingleChildNodeView {
 public:
  struct Options {
    std::string message{};
    /// Style of the message; the bubble's padding and size follow the Material plain tooltip.
    TextStyle style{};
    bool visible = false;
    /// Whether showing and hiding fade; without (reduced motion), the tooltip appears and goes at once.
    bool fades = true;
    std::function<void(bool hovered)> onHover{};
    /// The pointer went down on the child (true) or was released or cancelled (false).
    std::function<void(bool pressed)> onPress{};
  };

  TooltipNodeView(Options options, Child child)
      : SingleChildNodeView(std::move(child)), _options(std::move(options)) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  Options _options;
};

}  // namespace brisk
