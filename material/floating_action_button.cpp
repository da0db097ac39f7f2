/*
 * Configures an InteractiveButton as a square container around the caller's child and, when there
 * is tooltip text, wraps it in a Tooltip.
 */
#include "material/floating_action_button.h"

#include "material/interactive_button.h"
#include "material/theme.h"
#include "material/tooltip.h"

namespace brisk {

Child FloatingActionButton::build(BuildContext& context) const {
  const color::ColorScheme& colors = Theme::of(context).colorScheme;
  // With the tooltip "Add" and no semantic label, the button is named "Add"; with both empty, the
  // name passed on is empty too.
  Child button = InteractiveButton({
      .onPressed = _options.onPressed,
      .semanticLabel = _options.semanticLabel.empty() ? _options.tooltip : _options.semanticLabel,
      .enabled = _options.enabled,
      .minimumSize = {kSize, kSize},
      .cornerRadius = kCornerRadius,
      .restingElevation = kRestingElevation,
      .hoveredElevation = kHoveredElevation,
      .containerColor = Color(colors.primaryContainer),
      .contentColor = Color(colors.onPrimaryContainer),
      .child = _options.child,
  });
  // Without tooltip text the button is returned bare, so no Tooltip view is created.
  if (_options.tooltip.empty()) return button;
  return Tooltip({.message = _options.tooltip, .child = std::move(button)});
}

}  // namespace brisk
