#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "core/stateful_view.h"

namespace brisk {

/// How long the pointer rests on the target, or a press is held, before the tooltip shows.
inline constexpr std::chrono::milliseconds kTooltipWaitDuration{500};
/// How long the tooltip stays after the pointer leaves the target.
inline constexpr std::chrono::milliseconds kTooltipExitGracePeriod{100};
/// How long the tooltip stays after a long press that showed it ends.
inline constexpr std::chrono::milliseconds kTooltipLongPressShowDuration{1500};
/// How long the tooltip takes to fade in or out.
inline constexpr std::chrono::milliseconds kTooltipFadeDuration{150};

/// A plain tooltip: a short message in a small dark bubble above its child, shown when the pointer rests
/// on the child or after a long press on it. Its colours are fixed, whatever the theme.
class Tooltip final : public StatefulView {
 public:
  struct Options {
    std::string message{};
    Child child{};
  };

  explicit Tooltip(Options options) : _options(std::move(options)) {}

  std::shared_ptr<StateBase> createState() const override;
  const Options& options() const { return _options; }

 private:
  Options _options;
};

}  // namespace brisk
