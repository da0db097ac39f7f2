/*
 * Builds a small counter app for tests. A press of the button reaches the page's state, which
 * raises the count inside setState so that the page is built again with the new number, and then
 * tells the callback held by the view.
 */
#include "tests/material/sample_page.h"

#include "render/column.h"
#include "render/icon.h"
#include "render/text_view.h"

namespace brisk::testing {
namespace {

class CounterPageState final : public State<CounterPage> {
 protected:
  Child build(BuildContext& context) override {
    const AppTheme& theme = Theme::of(context);
    return PageLayout({
        .appBar = AppBar({.title = Text(kSampleTitle), .backgroundColor = theme.colorScheme.inversePrimary}),
        .body = Center(Column({.mainAxisAlignment = MainAxisAlignment::center},
                              {Text("You have pushed the button this many times:"),
                               Text(std::to_string(_count), theme.textStyles.headlineMedium)})),
        .floatingActionButton = FloatingActionButton(
            {.onPressed = [this] { increment(); }, .tooltip = kSampleTooltip, .child = Icon(Icons::add)}),
    });
  }

 private:
  void increment() {
    setState([this] { ++_count; });
    // Runs after the count has been raised. The check is needed because calling an empty
    // std::function throws, and the page may be made without a callback.
    if (view().onIncrement()) view().onIncrement()();
  }

  int _count = 0;
};

}  // namespace

std::shared_ptr<StateBase> CounterPage::createState() const {
  return std::make_shared<CounterPageState>();
}

// Without a dark theme the empty optional is passed on as it is, so the shell knows that none was
// given.
Child sampleApp(std::function<void()> onIncrement, std::optional<AppTheme> darkTheme) {
  return ApplicationShell({.title = "Sample",
                           .theme = AppTheme::fromSeed(kSampleSeed),
                           .darkTheme = std::move(darkTheme),
                           .home = CounterPage(std::move(onIncrement))});
}

}  // namespace brisk::testing
