#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "host/wayland/buffer_geometry.h"

namespace brisk {

/// How a window's buffer relates to its size on screen. Either a whole number, given to the compositor
/// as the buffer scale, or a fraction in 120ths (as the fractional-scale protocol sends it), shown through
/// a viewport whose destination is the window's logical size.
class SurfaceScale {
 public:
  /// Buffer scale `factor` (1 or more).
  static constexpr SurfaceScale whole(int factor) {
    return SurfaceScale(std::max(factor, 1) * kDenominator, false);
  }
  /// `numerator` / 120, through a viewport; 120 is 1.
  static constexpr SurfaceScale fractional(std::uint32_t numerator) {
    return SurfaceScale(static_cast<int>(std::max<std::uint32_t>(numerator, 1)), true);
  }

  /// Device pixels per logical pixel.
  constexpr double devicePixelRatio() const { return static_cast<double>(_numerator) / kDenominator; }
  /// Whether the buffer is shown through a viewport (buffer scale 1) rather than with a buffer scale.
  constexpr bool usesViewport() const { return _viewport; }
  /// The value for wl_surface.set_buffer_scale: the factor, or 1 with a viewport.
  constexpr int bufferScale() const { return _viewport ? 1 : _numerator / kDenominator; }
  /// The buffer's size for a window of `logical` whole logical pixels: a multiple of the factor, or the
  /// product rounded half away from zero, as the fractional-scale protocol asks.
  PixelSize bufferSize(PixelSize logical) const;

  constexpr bool operator==(const SurfaceScale&) const = default;

 private:
  static constexpr int kDenominator = 120;
  constexpr SurfaceScale(int numerator, bool viewport) : _numerator(numerator), _viewport(viewport) {}

  int _numerator;
  bool _viewport;
};

/// Follows what the compositor says about scale and picks the window's: the fraction it prefers for the
/// window when it says so (and a viewport exists to show it), else the largest scale of the outputs the
/// window is on, else, before the window is on any, the largest scale of all outputs, so that the first
/// frame is already sharp. Outputs are any keys the caller chooses (the wl_output pointers).
class ScaleTracker {
 public:
  using OutputId = const void*;

  /// `fractionalAvailable`: the compositor offers fractional scale and a viewporter.
  explicit ScaleTracker(bool fractionalAvailable) : _fractionalAvailable(fractionalAvailable) {}

  /// The outputs that exist now and their whole-number scales; the window leaves any that went away.
  void setOutputs(std::map<OutputId, int> scales);
  void enterOutput(OutputId output);
  void leaveOutput(OutputId output);
  /// fractional-scale's preferred_scale: `numerator` / 120.
  void setPreferredFraction(std::uint32_t numerator);

  SurfaceScale scale() const;

 private:
  int largestScale(bool enteredOnly) const;

  bool _fractionalAvailable;
  std::map<OutputId, int> _outputScales;
  std::set<OutputId> _entered;
  std::optional<std::uint32_t> _preferredFraction;
};

}  // namespace brisk
