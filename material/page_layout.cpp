/*
 * Wraps the parts that are present in a page node view, over the theme's surface colour and with
 * bodyMedium as the default text style.
 */
#include "material/page_layout.h"

#include "material/app_locale.h"
#include "material/page_layout_node_view.h"
#include "material/theme.h"
#include "render/background.h"
#include "render/text_defaults.h"

namespace brisk {

Child PageLayout::build(BuildContext& context) const {
  const AppTheme& theme = Theme::of(context);
  std::vector<Child> children;
  // The node picks its children in this same order, guided by the flags below. Empty parts are
  // left out, so without an app bar the button follows the body directly.
  for (const Child& part : {_options.body, _options.appBar, _options.floatingActionButton}) {
    if (part) children.push_back(part);
  }
  const PageLayoutNodeView::Parts parts{
      .body = static_cast<bool>(_options.body),
      .appBar = static_cast<bool>(_options.appBar),
      .floatingActionButton = static_cast<bool>(_options.floatingActionButton)};
  return Background(
      theme.colorScheme.surface,
      TextDefaults(theme.textStyles.bodyMedium,
                   PageLayoutNodeView(parts, AppLocale::of(context).textDirection, std::move(children))));
}

}  // namespace brisk
