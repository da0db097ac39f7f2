/*
 * Builds the one-button Material application as a single nested expression, so the tests that run
 * it share one page and one theme. Both arguments arrive by value and are moved into the views; an
 * empty `darkTheme` is handed on empty.
 */
#include "tests/material/button_page.h"

#include "material/application_shell.h"
#include "material/floating_action_button.h"
#include "material/icon.h"
#include "material/page_layout.h"

namespace brisk::testing {

Child buttonApp(std::function<void()> onPressed, std::optional<AppTheme> darkTheme) {
  return ApplicationShell({.title = "Buttons",
                           .theme = AppTheme::fromSeed(kTestSeed),
                           .darkTheme = std::move(darkTheme),
                           .home = PageLayout({.floatingActionButton = FloatingActionButton({
                                                   .onPressed = std::move(onPressed),
                                                   .tooltip = "Add",
                                                   .child = Icon(Icons::add),
                                               })})});
}

}  // namespace brisk::testing
