#include "material/floating_action_button.h"

#include "material/interactive_container.h"
#include "material/theme.h"
#include "material/tooltip.h"
#include "render/align.h"
#include "render/fixed_size.h"
#include "render/press_area.h"
#include "render/text_defaults.h"

namespace brisk {
namespace {

constexpr int kRestingElevation = 3;
constexpr int kHoveredElevation = 4;
constexpr double kHoverOpacity = 0.08;
constexpr double kFocusOpacity = 0.10;
constexpr double kPressedOpacity = 0.10;
constexpr double kDisabledContainerOpacity = 0.12;
constexpr double kDisabledContentOpacity = 0.38;

class FloatingActionButtonState final : public State<FloatingActionButton> {
 protected:
  Child build(BuildContext& context) override {
    const AppTheme& theme = Theme::of(context);
    const color::ColorScheme& colors = theme.colorScheme;
    const FloatingActionButton::Options& options = view().options();

    InteractiveContainer::Style style{.cornerRadius = FloatingActionButton::kCornerRadius};
    TextStyle content = theme.textStyles.labelLarge;
    if (options.enabled) {
      style.color = colors.primaryContainer;
      style.elevation = _hovered && !_press.held ? kHoveredElevation : kRestingElevation;
      style.stateLayerColor = colors.onPrimaryContainer;
      style.rippleOpacity = kPressedOpacity;
      // The ripple draws the pressed layer over this one, so a press does not flicker the hover layer off.
      style.stateLayerOpacity = _focused ? kFocusOpacity : _hovered ? kHoverOpacity : 0;
      if (_focused) style.focusRingColor = Color(colors.secondary);
      content.color = colors.onPrimaryContainer;
    } else {
      // A disabled control takes no presses; the one in progress ends here, not in a callback mid-build.
      _press.held = false;
      style.color = Color(colors.onSurface).withOpacity(kDisabledContainerOpacity);
      content.color = Color(colors.onSurface).withOpacity(kDisabledContentOpacity);
    }

    PressHandlers handlers;
    handlers.onTap = [this] { activate(); };
    handlers.onPressStart = [this](Point at) { setState([&] { _press = {_press.count + 1, at, true}; }); };
    handlers.onPressEnd = [this] {
      if (_press.held) setState([&] { _press.held = false; });
    };
    handlers.onHover = [this](bool hovered) { setState([&] { _hovered = hovered; }); };
    handlers.onFocus = [this](bool focused) { setState([&] { _focused = focused; }); };
    Child button =
        PressArea(std::move(handlers),
                  {.semanticLabel = options.semanticLabel.empty() ? options.tooltip : options.semanticLabel,
                   .role = SemanticRole::button,
                   .enabled = options.enabled},
                  InteractiveContainer(style, _press,
                                       FixedSize(FloatingActionButton::kSize, FloatingActionButton::kSize,
                                                 TextDefaults(std::move(content), Center(options.child)))));
    if (options.tooltip.empty()) return button;
    return Tooltip({.message = options.tooltip, .child = std::move(button)});
  }

 private:
  void activate() const {
    if (const auto& onPressed = view().options().onPressed) onPressed();
  }

  bool _hovered = false;
  bool _focused = false;
  InteractiveContainer::Press _press;
};

}  // namespace

std::shared_ptr<StateBase> FloatingActionButton::createState() const {
  return std::make_shared<FloatingActionButtonState>();
}

}  // namespace brisk
