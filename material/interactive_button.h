#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/color.h"
#include "core/geometry.h"
#include "core/stateful_view.h"

namespace brisk {

/// Opacities of Material's state layers, 0–1: how strongly a control's content colour shows over its
/// container while hovered, focused or pressed, and how a disabled control fades.
inline constexpr double kHoverStateLayerOpacity = 0.08;
inline constexpr double kFocusStateLayerOpacity = 0.10;
inline constexpr double kPressedStateLayerOpacity = 0.10;
inline constexpr double kDisabledContainerOpacity = 0.12;
inline constexpr double kDisabledContentOpacity = 0.38;

/// What every Material button does, whatever it looks like: it follows hover, keyboard focus and presses,
/// shows them with a state layer in its content colour, a ripple from the press point and a focus ring in
/// secondary, lifts from its resting to its hovered elevation under the pointer, activates on release
/// inside or on Enter or Space while focused, and greys out when disabled. A button puts its own size,
/// padding, shape, elevation and colours in the options; the content takes labelLarge in the content
/// colour and sits centred in the container.
class InteractiveButton final : public StatefulView {
 public:
  struct Options {
    std::function<void()> onPressed{};
    /// What screen readers call the button.
    std::string semanticLabel{};
    bool enabled = true;
    /// The smallest the container may be, logical pixels; it grows to hold the content and its padding.
    Size minimumSize{};
    /// Space between the container's edges and the content, logical pixels.
    EdgeInsets padding{};
    /// Logical pixels; half the height or more rounds the ends fully.
    double cornerRadius = 0;
    /// Material elevation levels, 0–5.
    int restingElevation = 0;
    int hoveredElevation = 0;
    Color containerColor{};
    /// The content's colour, and the state layer's.
    Color contentColor{};
    Child child{};
  };

  explicit InteractiveButton(Options options) : _options(std::move(options)) {}

  std::shared_ptr<StateBase> createState() const override;
  const Options& options() const { return _options; }

 private:
  Options _options;
};

}  // namespace brisk
