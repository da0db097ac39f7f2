#include "host/wayland/title_bar.h"

#include <algorithm>

#include "core/color.h"
#include "paint/canvas.h"
#include "paint/text_layout.h"

namespace brisk::title_bar {
namespace {

// Each button is a square as tall as the bar, the close button rightmost; the icons are those of the
// Material Icons font.
constexpr int kButton = kHeight;
constexpr double kIconSize = 18;
constexpr double kHoverRadius = 12;
constexpr char32_t kMinimizeIcon = 0xE15B;  // remove
constexpr char32_t kMaximizeIcon = 0xE3C6;  // crop_square
constexpr char32_t kRestoreIcon = 0xE3E0;   // filter_none
constexpr char32_t kCloseIcon = 0xE5CD;     // close

constexpr Part kButtons[] = {Part::minimize, Part::maximize, Part::close};

struct Colours {
  Color background;
  Color foreground;
};

// Neutral, as the desktop's own decorations are: a darker bar and full-strength text mark the active
// window.
Colours coloursFor(bool active) {
  return active ? Colours{Color(0xFFDCDCDC), Color(0xDE000000)}
                : Colours{Color(0xFFF0F0F0), Color(0x61000000)};
}

char32_t iconOf(Part part, bool maximized) {
  switch (part) {
    case Part::minimize:
      return kMinimizeIcon;
    case Part::maximize:
      return maximized ? kRestoreIcon : kMaximizeIcon;
    default:
      return kCloseIcon;
  }
}

}  // namespace

Rect buttonRect(Part part, int width) {
  const auto* found = std::find(std::begin(kButtons), std::end(kButtons), part);
  if (found == std::end(kButtons)) return {};
  const auto fromRight = static_cast<int>(std::end(kButtons) - found);
  return {static_cast<double>(width - fromRight * kButton), 0, kButton, kHeight};
}

Part partAt(Point point, int width) {
  if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= kHeight) return Part::none;
  for (const Part button : kButtons)
    if (buttonRect(button, width).contains(point)) return button;
  return Part::title;
}

void paint(Surface& surface, double ratio, int width, const Look& look) {
  const Colours colours = coloursFor(look.active);
  Canvas canvas(surface);
  canvas.scale(ratio);
  canvas.clearRect({0, 0, static_cast<double>(width), kHeight}, colours.background);

  const Rect buttons = Rect::fromPoints(buttonRect(kButtons[0], width).origin(),
                                        {static_cast<double>(width), static_cast<double>(kHeight)});
  const TextLayout title(look.title, {.size = 14, .weight = 500, .color = colours.foreground},
                         std::max(0.0, buttons.x - 2 * kButton), ratio);
  // Centred on the bar, unless that would run it into the buttons.
  const double titleX = std::min((width - title.size().width) / 2, buttons.x - kButton - title.size().width);
  canvas.drawText(title,
                  {std::max(titleX, static_cast<double>(kButton)), (kHeight - title.size().height) / 2});

  for (const Part button : kButtons) {
    const Rect area = buttonRect(button, width);
    if (look.hovered == button || look.pressed == button) {
      // The state layers Material buttons show: 8% of the foreground hovered, 12% pressed.
      const double opacity = look.pressed == button ? 0.12 : 0.08;
      canvas.fillCircle(area.center(), kHoverRadius, Color(0xFF000000).withOpacity(opacity));
    }
    const TextLayout icon = TextLayout::symbol(
        iconOf(button, look.maximized),
        {.family = "Material Icons", .size = kIconSize, .lineHeight = kIconSize, .color = colours.foreground},
        ratio);
    canvas.drawText(icon,
                    {area.center().x - icon.size().width / 2, area.center().y - icon.size().height / 2});
  }
}

}  // namespace brisk::title_bar
