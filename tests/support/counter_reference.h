#pragma once

#include <memory>

#include "core/color.h"
#include "core/geometry.h"
#include "tests/support/window_image.h"

namespace brisk {
class HeadlessHost;
class Surface;
}  // namespace brisk

namespace brisk::testing {

/// What the demo's window shows, as seen from outside: its title, the size it opens at, and the colours
/// seed 0xFF673AB7 gives the app bar (inverse primary), the page (surface) and the button (primary
/// container).
inline constexpr char kDemoTitle[] = "Brisk Demo";
inline constexpr Size kDemoWindowSize{800, 600};
inline constexpr Color kDemoAppBarColor{0xFFD3BCFD};
inline constexpr Color kDemoPageColor{0xFFFEF7FF};
inline constexpr Color kDemoButtonColor{0xFFEBDDFF};

/// The counter application's own code rendered by the headless host: what the real window must show after
/// the same presses. Only one may exist at a time (it owns the current view tree).
class CounterReference {
 public:
  /// Starts the application in a window-less host of `logicalSize` (logical pixels) at
  /// `devicePixelRatio` device pixels per logical pixel.
  explicit CounterReference(Size logicalSize = {800, 600}, double devicePixelRatio = 1.0);
  ~CounterReference();

  /// Taps the floating action button `count` times, moves the pointer off it and lets a second pass, so
  /// that ripples, hover and tooltip have settled.
  void press(int count);
  /// Presses so far.
  int pressCount() const { return _pressCount; }

  /// The rows that hold the count (the lowest line of text in the page body), the full window width, with
  /// a few pixels of margin; device pixels.
  PixelArea countArea() const;
  const Surface& surface() const;

  /// The centre of the floating action button: its 56 × 56 box starts at (width − 72, height − 72).
  static Point buttonCentre(Size logicalSize) { return {logicalSize.width - 44, logicalSize.height - 44}; }
  /// A point on the page, away from the button and the text, where the pointer rests between presses.
  static Point restingPoint(Size logicalSize) { return {16, logicalSize.height / 2}; }
  /// Height of the top app bar, logical pixels.
  static constexpr int kAppBarHeight = 64;

 private:
  Size _logicalSize;
  double _devicePixelRatio;
  std::unique_ptr<HeadlessHost> _host;
  int _pressCount = 0;
};

}  // namespace brisk::testing
