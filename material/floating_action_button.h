#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/stateful_view.h"

namespace brisk {

/// The standard floating action button: a 56 × 56 rounded container in primaryContainer holding an icon,
/// for the main action of a page. It shows hover, focus and press, activates on release inside or on Enter
/// or Space while focused, and shows its tooltip on hover or long press. Screen readers name it by its
/// semantic label, or else its tooltip.
class FloatingActionButton final : public StatefulView {
 public:
  /// Side of the button, logical pixels.
  static constexpr double kSize = 56;
  static constexpr double kCornerRadius = 16;
  /// Size of the icon inside, logical pixels.
  static constexpr double kIconSize = 24;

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

  std::shared_ptr<StateBase> createState() const override;
  const Options& options() const { return _options; }

 private:
  Options _options;
};

}  // namespace brisk
