#pragma once

#include <optional>

#include "core/color.h"
#include "core/stateless_view.h"

namespace brisk {

/// The small top app bar: a full-width bar at the top of a page showing the page's title.
class AppBar final : public StatelessView {
 public:
  /// Height of the bar, logical pixels.
  static constexpr double kHeight = 64;
  /// Space between the start edge and the title when there is no leading control, logical pixels.
  static constexpr double kTitleInset = 16;

  struct Options {
    /// Set in title large, onSurface, unless the child picks its own style. Screen readers hear it as a
    /// heading.
    Child title{};
    /// The theme's surface colour when not set.
    std::optional<Color> backgroundColor{};
    /// Centred on macOS and at the start elsewhere when not set.
    std::optional<bool> centerTitle{};
  };

  explicit AppBar(Options options) : _options(std::move(options)) {}

  Child build(BuildContext& context) const override;

 private:
  Options _options;
};

}  // namespace brisk
