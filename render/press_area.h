#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "render/node_view.h"

namespace brisk {

/// How long a press must be held to count as a long press.
inline constexpr std::chrono::milliseconds kLongPressTimeout{500};

/// What a PressArea reports. Every handler is optional.
struct PressHandlers {
  /// Activation: released inside after a press that was not a long press, or Enter/Space while focused.
  std::function<void()> onTap;
  /// The press started at a point in the control's own coordinates.
  std::function<void(Point)> onPressStart;
  /// The press ended, whether it activated, was cancelled or dragged out.
  std::function<void()> onPressEnd;
  std::function<void()> onLongPress;
  /// The pointer was lifted after a long press.
  std::function<void()> onLongPressEnd;
  std::function<void(bool)> onHover;
  /// Whether to show keyboard focus (see Node::setFocusShown).
  std::function<void(bool)> onFocus;
};

/// Makes its child an interactive control: tap, long press, hover, keyboard focus and activation, with a
/// semantic label and role. Dragging out before release cancels the tap.
class PressArea final : public SingleChildNodeView {
 public:
  struct Options {
    std::string semanticLabel;
    SemanticRole role = SemanticRole::button;
    bool enabled = true;
    bool focusable = true;
  };

  PressArea(PressHandlers handlers, Child child)
      : PressArea(std::move(handlers), Options{}, std::move(child)) {}
  PressArea(PressHandlers handlers, Options options, Child child)
      : SingleChildNodeView(std::move(child)), _handlers(std::move(handlers)), _options(std::move(options)) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  PressHandlers _handlers;
  Options _options;
};

}  // namespace brisk
