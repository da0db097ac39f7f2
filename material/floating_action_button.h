#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/stateless_view.h"

namespace brisk {

/// The standard floating action button: a 56 × 56 rounded container in primaryContainer holding an icon,
/// for the main action of a page, raised at level 3 and at level 4 under the pointer. It behaves as every
/// InteractiveButton does and shows its tooltip on hover or long press. Screen readers name it by its
/// semantic label, or else its tooltip.
class FloatingActionButton final : public StatelessView {
 public:
  /// Side of the button, logical pixels.
  static constexpr double kSize = 56;
  static constexpr double kCornerRadius = 16;
  /// Size of the icon inside, logical pixels.
  static constexpr double kIconSize = 24;
  /// Material elevation levels.
  static constexpr int kRestingElevation = 3;
  static constexpr int kHoveredElevation = 4;

  struct Options {
    std::function<void()> onPressed{};
    /// Shown on hover or long press; none when empty.
    std::string tooltip{};
    /// What screen readers call the button; the tooltip when empty.
    std::string semanticLabel{};
    /// Usually an Icon; it picks up onPrimaryContainer as its colour.
    Child child{};
    bool enabled = true;
  };

  explicit FloatingActionButton(Options options) : _options(std::move(options)) {}

  Child build(BuildContext& context) const override;
  const Options& options() const { return _options; }

 private:
  Options _options;
};

}  // namespace brisk
