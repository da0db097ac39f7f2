#pragma once

// The counter application's own code, app/main.cpp, compiled into the tests: its entry function starts it
// as the desktop program does, and these reach the screen's private state from outside.

#include <cstdint>

#include "core/geometry.h"

namespace brisk {
class StateBase;
class ViewTree;
}  // namespace brisk

namespace brisk::testing {

/// The counter screen's state in a running tree, reached from outside.
class CounterScreen {
 public:
  /// The screen `tree` shows now; call app::main() and pump the host first.
  explicit CounterScreen(ViewTree& tree);

  /// The count the state holds, which the screen shows from the next frame on.
  std::int64_t pressCount() const;
  /// Sets the count through the state-change operation, as a press does.
  void setPressCount(std::int64_t count);
  /// Calls the screen's own press action, as its button does.
  void incrementCounter();

 private:
  StateBase* _state;
};

/// Where the application's floating action button is at a window of `size` (logical pixels): its 56 × 56
/// box starts 72 from the bottom end corner.
constexpr Point counterButtonCentre(Size size) {
  return {size.width - 44, size.height - 44};
}
/// A point on the page, away from the button and the texts, where a pointer can rest.
constexpr Point counterRestingPoint(Size size) {
  return {16, size.height / 2};
}

}  // namespace brisk::testing
