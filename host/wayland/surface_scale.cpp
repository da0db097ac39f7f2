/*
 * Turns scale reports into a buffer scale or a viewport fraction, and that into a buffer size. The
 * tracker only stores what it is told; scale() works out the answer anew on each call.
 */
#include "host/wayland/surface_scale.h"

#include <cmath>

namespace brisk {

PixelSize SurfaceScale::bufferSize(PixelSize logical) const {
  if (!_viewport) return {logical.width * bufferScale(), logical.height * bufferScale()};
  const auto scaled = [this](int length) {
    // At 150/120, a length of 802 gives 1002.5 and so 1003 pixels.
    return static_cast<int>(std::lround(static_cast<double>(length) * _numerator / kDenominator));
  };
  return {scaled(logical.width), scaled(logical.height)};
}

void ScaleTracker::setOutputs(std::map<OutputId, int> scales) {
  _outputScales = std::move(scales);
  // The new map must be in place first, because the test looks outputs up in it.
  std::erase_if(_entered, [this](OutputId output) { return !_outputScales.contains(output); });
}

void ScaleTracker::enterOutput(OutputId output) {
  _entered.insert(output);
}

void ScaleTracker::leaveOutput(OutputId output) {
  _entered.erase(output);
}

void ScaleTracker::setPreferredFraction(std::uint32_t numerator) {
  _preferredFraction = numerator;
}

int ScaleTracker::largestScale(bool enteredOnly) const {
  int largest = 0;
  for (const auto& [output, scale] : _outputScales) {
    if (!enteredOnly || _entered.contains(output)) largest = std::max(largest, scale);
  }
  // 0 means that no output matched, which sends scale() to its next fallback.
  return largest;
}

SurfaceScale ScaleTracker::scale() const {
  int whole = largestScale(true);
  if (whole == 0) whole = largestScale(false);
  if (whole == 0) whole = 1;
  if (!_fractionalAvailable) return SurfaceScale::whole(whole);
  // Until a fraction arrives, a whole scale of 2 stands in as 240/120.
  return SurfaceScale::fractional(_preferredFraction.value_or(static_cast<std::uint32_t>(whole) * 120));
}

}  // namespace brisk
