/*
 * Builds a page from an optional body, app bar and floating button, laid out by ScaffoldLayout on
 * the theme's surface colour with bodyMedium as the default text style.
 */
#include "material/scaffold.h"

#include "material/localizations.h"
#include "material/scaffold_layout.h"
#include "material/theme.h"
#include "render/colored_box.h"
#include "render/default_text_style.h"

namespace brisk {

Child Scaffold::build(BuildContext& context) const {
  const ThemeData& theme = Theme::of(context);
  std::vector<Child> children;
  // Empty parts are dropped, so the flags below must tell the layout which child is which: with
  // only an app bar and a button, they are children 0 and 1.
  for (const Child& part : {_options.body, _options.appBar, _options.floatingActionButton}) {
    if (part) children.push_back(part);
  }
  const ScaffoldLayout::Parts parts{.body = static_cast<bool>(_options.body),
                                    .appBar = static_cast<bool>(_options.appBar),
                                    .floatingActionButton = static_cast<bool>(_options.floatingActionButton)};
  return ColoredBox(
      theme.colorScheme.surface,
      DefaultTextStyle(theme.textTheme.bodyMedium,
                       ScaffoldLayout(parts, Localizations::of(context).textDirection, std::move(children))));
}

}  // namespace brisk
