/*
 * Shows a count and a button that raises it. The view creates the state, whose build() turns the
 * count into text and wires the tap to increment(). That method changes the count inside setState,
 * so the screen is built again with the new number.
 */
#include "examples/plain_counter.h"

#include <string>

#include "render/align.h"
#include "render/background.h"
#include "render/column.h"
#include "render/padding.h"
#include "render/press_area.h"
#include "render/text_defaults.h"
#include "render/text_view.h"

namespace brisk::examples {
namespace {

TextStyle textStyle(double size, double lineHeight, Color color) {
  TextStyle style;
  style.family = "Roboto";
  style.size = size;
  style.lineHeight = lineHeight;
  style.color = color;
  return style;
}

}  // namespace

std::shared_ptr<StateBase> PlainCounter::createState() const {
  return std::make_shared<PlainCounterState>();
}

// Text without a style of its own takes the one set by TextDefaults; the count and the button
// label pass theirs explicitly.
Child PlainCounterState::build(BuildContext&) {
  return Background(
      0xFFF5F5F5,
      TextDefaults(
          textStyle(14, 20, 0xFF202020),
          Center(Column({.mainAxisAlignment = MainAxisAlignment::center},
                        {
                            Text("Presses so far:"),
                            Text(std::to_string(_count), textStyle(28, 36, 0xFF202020)),
                            PressArea({.onTap = [this] { increment(); }}, {.semanticLabel = "Add one"},
                                      Background(0xFF3050C0,
                                                 Padding(EdgeInsets::symmetric(16, 8),
                                                         Text("Add one", textStyle(14, 20, 0xFFFFFFFF))),
                                                 8)),
                        }))));
}

// Both a tap and a direct caller come through here, so the count changes in one place, inside
// setState.
void PlainCounterState::increment() {
  setState([this] { ++_count; });
}

}  // namespace brisk::examples
