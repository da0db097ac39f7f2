// A screen of one's own on Brisk: a setting that the floating action button turns on and off.

#include <memory>

#include "core/stateful_view.h"
#include "host/app_entry.h"
#include "material/app_bar.h"
#include "material/application_shell.h"
#include "material/floating_action_button.h"
#include "material/icon.h"
#include "material/page_layout.h"
#include "material/theme.h"
#include "render/align.h"
#include "render/text_view.h"
#include "render/view_tree.h"

class SettingsPage final : public brisk::StatefulView {
 public:
  std::shared_ptr<brisk::StateBase> createState() const override;
};

class SettingsPageState final : public brisk::State<SettingsPage> {
 public:
  brisk::Child build(brisk::BuildContext& context) override {
    const brisk::AppTheme& theme = brisk::Theme::of(context);  // rebuilds when the theme changes
    return brisk::PageLayout({
        .appBar = brisk::AppBar({.title = brisk::Text("Settings")}),
        .body = brisk::Center(brisk::Text(_enabled ? "On" : "Off", theme.textStyles.headlineMedium)),
        .floatingActionButton = brisk::FloatingActionButton({
            .onPressed = [this] { setState([this] { _enabled = !_enabled; }); },
            .tooltip = "Toggle",
            .child = brisk::Icon(brisk::Icons::add),
        }),
    });
  }

 private:
  bool _enabled = false;
};

std::shared_ptr<brisk::StateBase> SettingsPage::createState() const {
  return std::make_shared<SettingsPageState>();
}

namespace app {

// The toolkit's main() opens the window, then calls this to hand over the application.
void main() {
  brisk::runApplication(brisk::ApplicationShell({
      .title = "Settings",
      .theme = brisk::AppTheme::fromSeed(0xFF006A6A),
      .home = SettingsPage(),
  }));
}

}  // namespace app
