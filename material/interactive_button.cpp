/*
 * Keeps a button's hover, focus and press state and turns it, with the options and the theme, into
 * a styled container inside a press area. The handlers change that state through setState, and the
 * build that follows hands the new style and press to InteractiveContainer, which draws the layers
 * and ripples.
 */
#include "material/interactive_button.h"

#include "core/platform_settings.h"
#include "material/interactive_container.h"
#include "material/theme.h"
#include "render/align.h"
#include "render/padding.h"
#include "render/press_area.h"
#include "render/text_defaults.h"

namespace brisk {
namespace {

class InteractiveButtonState final : public State<InteractiveButton> {
 protected:
  Child build(BuildContext& context) override {
    const AppTheme& theme = Theme::of(context);
    const color::ColorScheme& colors = theme.colorScheme;
    const InteractiveButton::Options& options = view().options();

    InteractiveContainer::Style style{.cornerRadius = options.cornerRadius};
    const bool reduceMotion = Platform::of(context).reduceMotion;
    TextStyle content = theme.textStyles.labelLarge;
    if (options.enabled) {
      style.color = options.containerColor;
      // A held press drops the button back to its resting level: with levels 3 and 4, hovering
      // gives 4, pressing 3, and releasing under the pointer 4 again.
      style.elevation = _hovered && !_press.held ? options.hoveredElevation : options.restingElevation;
      style.stateLayerColor = options.contentColor;
      style.rippleOpacity = kPressedStateLayerOpacity;
      // The ripple draws the pressed layer over this one, so a press does not flicker the hover layer off.
      style.stateLayerOpacity = _focused ? kFocusStateLayerOpacity : _hovered ? kHoverStateLayerOpacity : 0;
      // Without motion the pressed layer shows at once, for as long as the press lasts.
      style.ripples = !reduceMotion;
      // Has to follow the hover and focus choice above, since it overrides it.
      if (reduceMotion && _press.held) style.stateLayerOpacity = kPressedStateLayerOpacity;
      if (_focused) style.focusRingColor = Color(colors.secondary);
      content.color = options.contentColor;
    } else {
      // A disabled control takes no presses; the one in progress ends here, not in a callback mid-build.
      _press.held = false;
      style.color = Color(colors.onSurface).withOpacity(kDisabledContainerOpacity);
      content.color = Color(colors.onSurface).withOpacity(kDisabledContentOpacity);
    }

    PressHandlers handlers;
    handlers.onTap = [this] { activate(); };
    // The count grows with each press because the container starts a ripple when it changes; a
    // second tap on the same spot is told from the first by it.
    handlers.onPressStart = [this](Point at) { setState([&] { _press = {_press.count + 1, at, true}; }); };
    handlers.onPressEnd = [this] {
      // A press already ended by a disabled build causes no further rebuild here.
      if (_press.held) setState([&] { _press.held = false; });
    };
    handlers.onHover = [this](bool hovered) { setState([&] { _hovered = hovered; }); };
    handlers.onFocus = [this](bool focused) { setState([&] { _focused = focused; }); };
    // The padding lies inside the press area, so pressing it counts as pressing the button.
    return PressArea(
        std::move(handlers),
        {.semanticLabel = options.semanticLabel, .role = SemanticRole::button, .enabled = options.enabled},
        InteractiveContainer(
            style, _press,
            MinimumSize(options.minimumSize,
                        Padding(options.padding, TextDefaults(std::move(content), options.child)))));
  }

 private:
  void activate() const {
    // The options are read at the moment of the tap, so the current view's callback runs; an empty
    // one is skipped.
    if (const auto& onPressed = view().options().onPressed) onPressed();
  }

  bool _hovered = false;
  bool _focused = false;
  InteractiveContainer::Press _press;
};

}  // namespace

std::shared_ptr<StateBase> InteractiveButton::createState() const {
  return std::make_shared<InteractiveButtonState>();
}

}  // namespace brisk
