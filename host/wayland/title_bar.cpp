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
  /// What a button's state layer is a shade of.
  Color state;
};

// Neutral, as the desktop's own decorations are; the active window's bar stands out from the page more
// than an inactive one's, and its text is at full strength.
Colours coloursFor(const Look& look) {
  if (look.dark) {
    return look.active ? Colours{Color(0xFF303030), Color(0xDEFFFFFF), Color(0xFFFFFFFF)}
                       : Colours{Color(0xFF242424), Color(0x61FFFFFF), Color(0xFFFFFFFF)};
  }
  return look.active ? Colours{Color(0xFFDCDCDC), Color(0xDE000000), Color(0xFF000000)}
                     : Colours{Color(0xFFF0F0F0), Color(0x61000000), Color(0xFF000000)};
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
  const Colours colours = coloursFor(look);
  Canvas canvas(surface);
  canvas.scale(ratio);
  canvas.clearRect({0, 0, static_cast<double>(width), kHeight}, colours.background);

  // One line, centred on the bar unless that would run it into the buttons; cut off where it is too long.
  const double buttonsLeft = buttonRect(kButtons[0], width).x;
  const Rect titleArea =
      Rect::fromPoints({kButton, 0}, {std::max<double>(kButton, buttonsLeft - kButton), kHeight});
  const TextLayout title(look.title, {.size = 14, .weight = 500, .color = colours.foreground}, kInfinity,
                         ratio);
  const double titleX = std::min((width - title.size().width) / 2, titleArea.right() - title.size().width);
  canvas.save();
  canvas.clipRect(titleArea);
  canvas.drawText(title, {std::max(titleX, titleArea.x), (kHeight - title.size().height) / 2});
  canvas.restore();

  for (const Part button : kButtons) {
    const Rect area = buttonRect(button, width);
    if (look.hovered == button || look.pressed == button) {
      // The state layers Material buttons show: 8% of the foreground hovered, 12% pressed.
      const double opacity = look.pressed == button ? 0.12 : 0.08;
      canvas.fillCircle(area.center(), kHoverRadius, colours.state.withOpacity(opacity));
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
