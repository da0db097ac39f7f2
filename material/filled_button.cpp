/*
 * Configures an InteractiveButton with the filled button's colours and measurements; pressing and
 * hovering are left to that view. The minimum width is 0, so no width is forced on short labels.
 */
#include "material/filled_button.h"

#include "material/interactive_button.h"
#include "material/theme.h"
#include "render/text_view.h"

namespace brisk {

Child FilledButton::build(BuildContext& context) const {
  const color::ColorScheme& colors = Theme::of(context).colorScheme;
  return InteractiveButton({
      .onPressed = _options.onPressed,
      .enabled = _options.enabled,
      .minimumSize = {0, kHeight},
      .padding = EdgeInsets::symmetric(kHorizontalPadding, 0),
      .cornerRadius = kHeight / 2,
      .restingElevation = kRestingElevation,
      .hoveredElevation = kHoveredElevation,
      .containerColor = Color(colors.primary),
      .contentColor = Color(colors.onPrimary),
      .child = Text(_options.label),
  });
}

}  // namespace brisk
