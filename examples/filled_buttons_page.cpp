/*
 * Shows a page whose "Save" button counts its own presses. The view creates a state object, which
 * holds the count and builds the whole page from it. A press raises the count inside setState, and
 * the following build words it anew.
 */
#include "examples/filled_buttons_page.h"

#include <string>

#include "material/app_bar.h"
#include "material/application_shell.h"
#include "material/filled_button.h"
#include "material/page_layout.h"
#include "render/align.h"
#include "render/column.h"
#include "render/padding.h"
#include "render/text_view.h"

namespace brisk::examples {

std::shared_ptr<StateBase> FilledButtonsPage::createState() const {
  return std::make_shared<FilledButtonsPageState>();
}

// The onPressed closure keeps a bare pointer to this state, so it must not run once the state is
// gone.
Child FilledButtonsPageState::build(BuildContext&) {
  // A fresh page reads "Saved 0 times", one press gives "Saved once", two give "Saved 2 times".
  const std::string saved = _saves == 1 ? "Saved once" : "Saved " + std::to_string(_saves) + " times";
  return ApplicationShell({
      .title = "Filled buttons",
      .theme = AppTheme::fromSeed(0xFF673AB7),
      .home = PageLayout({
          .appBar = AppBar({.title = Text("Filled buttons")}),
          .body = Center(Column({.mainAxisSize = MainAxisSize::min},
                                {
                                    Text(saved),
                                    Padding(EdgeInsets::symmetric(0, 16),
                                            FilledButton({
                                                .onPressed = [this] { setState([this] { ++_saves; }); },
                                                .label = "Save",
                                            })),
                                    FilledButton({.label = "Delete", .enabled = false}),
                                })),
      }),
  });
}

}  // namespace brisk::examples
