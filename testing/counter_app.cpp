#include "testing/counter_app.h"

#include "core/find_state.h"
// The screen's state class is private to the application's file, so the file itself is compiled here.
#include "app/main.cpp"

namespace brisk::testing {
namespace {

app::MyHomePageState& homePageState(StateBase* state) {
  return static_cast<app::MyHomePageState&>(*state);
}

}  // namespace

CounterScreen::CounterScreen(ViewTree& tree) {
  Element* root = tree.rootElement();
  BRISK_ASSERT(root != nullptr, "The application is not attached. Did you call app::main() and pump()?");
  _state = findState<app::MyHomePageState>(*root);
  BRISK_ASSERT(_state != nullptr, "The tree does not show the counter screen.");
}

std::int64_t CounterScreen::pressCount() const {
  return homePageState(_state)._pressCount;
}

void CounterScreen::setPressCount(std::int64_t count) {
  app::MyHomePageState& state = homePageState(_state);
  state.setState([&] { state._pressCount = count; });
}

void CounterScreen::incrementCounter() {
  homePageState(_state)._incrementCounter();
}

}  // namespace brisk::testing
