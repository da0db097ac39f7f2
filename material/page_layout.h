#pragma once

#include "core/stateless_view.h"

namespace brisk {

/// A Material page: a top app bar, the body below it and a floating action button in the bottom-end
/// corner, on the theme's surface colour. Text in the page defaults to body medium in onSurface.
class PageLayout final : public StatelessView {
 public:
  /// Every part is optional.
  struct Options {
    Child appBar{};
    Child body{};
    Child floatingActionButton{};
  };

  explicit PageLayout(Options options) : _options(std::move(options)) {}

  Child build(BuildContext& context) const override;

 private:
  Options _options;
};

}  // namespace brisk
