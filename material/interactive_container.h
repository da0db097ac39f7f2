#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "core/color.h"
#include "render/node_view.h"

namespace brisk {

/// How long a ripple takes to spread over the whole container.
inline constexpr std::chrono::milliseconds kRippleSpreadDuration{225};
/// How long a ripple takes to fade out once the press ends.
inline constexpr std::chrono::milliseconds kRippleFadeDuration{150};
/// Width of the keyboard focus ring and its gap to the container, logical pixels.
inline constexpr double kFocusRingWidth = 3;
inline constexpr double kFocusRingGap = 2;

/// A Material container that shows interaction: its elevation shadow, the rounded container, a state layer
/// over it, ripples spreading from presses (clipped to the container) and a focus ring outside it. The
/// child paints above the layers. Ripples animate on the scheduler's ticker only while one is visible.
class InteractiveContainer final : public SingleChildNodeView {
 public:
  struct Style {
    Color color{};
    /// Logical pixels.
    double cornerRadius = 0;
    /// Material elevation level, 0–5.
    int elevation = 0;
    /// Colour of the state layer and the ripples.
    Color stateLayerColor{};
    /// Opacity of the state layer over the whole container, 0–1 (hover, focus).
    double stateLayerOpacity = 0;
    /// Opacity of a ripple while its press lasts, 0–1.
    double rippleOpacity = 0;
    /// Whether presses spread ripples; without them (reduced motion), nothing animates, and the state
    /// layer is left to show a press.
    bool ripples = true;
    /// Drawn when set: the container has keyboard focus.
    std::optional<Color> focusRingColor{};

    bool operator==(const Style&) const = default;
  };

  /// The presses so far: a new `count` starts a ripple at `origin` (own coordinates); when `held` turns
  /// false, the ripples fade out.
  struct Press {
    std::uint64_t count = 0;
    Point origin{};
    bool held = false;

    bool operator==(const Press&) const = default;
  };

  InteractiveContainer(Style style, Press press, Child child)
      : SingleChildNodeView(std::move(child)), _style(std::move(style)), _press(press) {}

  std::unique_ptr<Node> createNode() const override;
  void updateNode(Node& node) const override;

 private:
  Style _style;
  Press _press;
};

}  // namespace brisk
