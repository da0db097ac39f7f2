// The counter application: one screen that counts how often its button was pressed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/stateful_view.h"
#include "host/app_entry.h"
#include "material/app_bar.h"
#include "material/application_shell.h"
#include "material/floating_action_button.h"
#include "material/icon.h"
#include "material/page_layout.h"
#include "material/theme.h"
#include "render/align.h"
#include "render/column.h"
#include "render/semantics_view.h"
#include "render/text_view.h"
#include "render/view_tree.h"

namespace app {

using namespace brisk;

/// The counter screen's configuration.
class MyHomePage final : public StatefulView {
 public:
  constexpr explicit MyHomePage(std::string_view title) : pageTitle(title) {}

  std::shared_ptr<StateBase> createState() const override;

  /// Shown in the app bar.
  const std::string_view pageTitle;
};

/// The application shell: its title, its theme and its one screen.
class MyApp final : public StatelessView {
 public:
  constexpr MyApp() = default;

  Child build(BuildContext& context) const override;
};

namespace {

constexpr std::uint32_t kSeedColor = 0xFF673AB7;
constexpr MyHomePage kHomePage{"Brisk Demo Home Page"};
constexpr MyApp kApp;

class MyHomePageState final : public State<MyHomePage> {
 public:
  Child build(BuildContext& context) override {
    const AppTheme& theme = Theme::of(context);
    return PageLayout({
        .appBar = AppBar({
            .title = Text(std::string(view().pageTitle)),
            .backgroundColor = theme.colorScheme.inversePrimary,
        }),
        .body =
            Center(Column({.mainAxisAlignment = MainAxisAlignment::center},
                          {
                              Text("You have pushed the button this many times:"),
                              // Heard after each press, wherever focus is.
                              Semantics({.traits = {.live = LiveRegion::polite}},
                                        Text(std::to_string(_pressCount), theme.textStyles.headlineMedium)),
                          })),
        .floatingActionButton = FloatingActionButton({
            .onPressed = [this] { _incrementCounter(); },
            .tooltip = "Increment",
            .child = Icon(Icons::add),
        }),
    });
  }

  void _incrementCounter() {
    setState([this] {
      // Unsigned addition wraps from the largest count to the smallest without undefined behaviour.
      _pressCount = static_cast<std::int64_t>(static_cast<std::uint64_t>(_pressCount) + 1);
    });
  }

  std::int64_t _pressCount = 0;
};

}  // namespace

std::shared_ptr<StateBase> MyHomePage::createState() const {
  return std::make_shared<MyHomePageState>();
}

Child MyApp::build(BuildContext&) const {
  return ApplicationShell({
      .title = "Brisk Demo",
      .theme = AppTheme::fromSeed(kSeedColor),
      .home = Child::constant(kHomePage),
  });
}

/// The application's entry function, which the host starts: hands the root view over and returns.
void main() {
  runApplication(Child::constant(kApp));
}

}  // namespace app
