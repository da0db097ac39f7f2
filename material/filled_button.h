#pragma once

#include <functional>
#include <string>

#include "core/stateless_view.h"

namespace brisk {

/// The filled button, for the most important action of a view: its label in labelLarge and onPrimary on a
/// fully rounded container in primary, 40 high with 24 either side of the label. It rests at elevation
/// level 0 and rises to level 1 under the pointer, and behaves as every InteractiveButton does. Screen
/// readers name it by its label.
class FilledButton final : public StatelessView {
 public:
  /// Height of the container, logical pixels.
  static constexpr double kHeight = 40;
  /// Space between the container's ends and the label, logical pixels.
  static constexpr double kHorizontalPadding = 24;
  /// Material elevation levels.
  static constexpr int kRestingElevation = 0;
  static constexpr int kHoveredElevation = 1;

  struct Options {
    std::function<void()> onPressed{};
    std::string label{};
    bool enabled = true;
  };

  explicit FilledButton(Options options) : _options(std::move(options)) {}

  Child build(BuildContext& context) const override;
  const Options& options() const { return _options; }

 private:
  Options _options;
};

}  // namespace brisk
