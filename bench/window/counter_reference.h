#pragma once

#include <memory>

#include "core/geometry.h"
#include "testing/window_image.h"

namespace brisk {
class HeadlessHost;
class Surface;
}  // namespace brisk

namespace brisk::bench {

/// The counter application's own code rendered by the headless host at pixel ratio 1: what the real window
/// must show after the same presses. Only one may exist at a time (it owns the current view tree).
class CounterReference {
 public:
  /// Starts the application in a window-less host of `logicalSize` (logical pixels).
  explicit CounterReference(Size logicalSize);
  ~CounterReference();

  /// Taps the floating action button `count` times, moves the pointer off it and lets a second pass, so
  /// that ripples, hover and tooltip have settled.
  void press(int count);

  /// The rows that hold the count (the lowest line of text in the page body), the full window width, with
  /// a few pixels of margin.
  testing::PixelArea countArea() const;
  const Surface& surface() const;

 private:
  Size _logicalSize;
  std::unique_ptr<HeadlessHost> _host;
};

}  // namespace brisk::bench
