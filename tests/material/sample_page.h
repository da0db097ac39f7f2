#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/stateful_view.h"
#include "material/material.h"

namespace brisk::testing {

/// The seed of the sample theme (deep purple).
inline constexpr color::Argb kSampleSeed = 0xFF673AB7;
inline constexpr const char* kSampleTitle = "Sample Page";
inline constexpr const char* kSampleTooltip = "Increment";

/// A counter page built like the demo application's: an app bar, two centred texts and a floating action
/// button that counts its presses and reports each one.
class CounterPage final : public StatefulView {
 public:
  explicit CounterPage(std::function<void()> onIncrement = {}) : _onIncrement(std::move(onIncrement)) {}

  std::shared_ptr<StateBase> createState() const override;
  const std::function<void()>& onIncrement() const { return _onIncrement; }

 private:
  std::function<void()> _onIncrement;
};

/// The counter page in a Material app with the sample theme, and the dark theme if given.
Child sampleApp(std::function<void()> onIncrement = {}, std::optional<AppTheme> darkTheme = std::nullopt);

}  // namespace brisk::testing
