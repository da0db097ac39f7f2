/*
 * Runs the application itself in a headless host, so that its pixels can serve as a reference. The
 * constructor and press both finish by moving the pointer to the resting point and advancing a
 * second, so surface and countArea read a page that has settled. countArea finds the count by
 * looking for the last line of text.
 */
#include "tests/support/counter_reference.h"

#include <chrono>
#include <stdexcept>

#include "host/headless/headless_host.h"
// The application's state is private to its file, so the reference is built from that file itself.
#include "app/main.cpp"

namespace brisk::testing {
namespace {

constexpr int kMargin = 4;

}  // namespace

CounterReference::CounterReference(Size logicalSize, double devicePixelRatio)
    : _logicalSize(logicalSize),
      _devicePixelRatio(devicePixelRatio),
      _host(std::make_unique<HeadlessHost>(logicalSize, devicePixelRatio)) {
  // The host is a member initialised before this body, so it exists when the application starts.
  app::main();
  _host->pump();
  _host->hover(restingPoint(_logicalSize));
  _host->advance(std::chrono::seconds(1));
}

CounterReference::~CounterReference() = default;

void CounterReference::press(int count) {
  const Point button = buttonCentre(_logicalSize);
  for (int i = 0; i < count; ++i) _host->tap(button);
  _pressCount += count;
  _host->hover(restingPoint(_logicalSize));
  _host->advance(std::chrono::seconds(1));
}

PixelArea CounterReference::countArea() const {
  const Surface& pixels = _host->surface();
  const Point resting = restingPoint(_logicalSize);
  const double ratio = _devicePixelRatio;
  // The resting point doubles as the colour sample, so it has to lie on bare page.
  const Color page = pixels.pixel(static_cast<int>(resting.x * ratio), static_cast<int>(resting.y * ratio));
  // Below the app bar and above the button, text is the only thing that is not page colour.
  const int top = static_cast<int>(kAppBarHeight * ratio);
  const int bottom = pixels.height() - static_cast<int>(80 * ratio);
  int lastInkRow = -1;
  int firstInkRowOfLastLine = -1;
  for (int y = top; y < bottom; ++y) {
    bool ink = false;
    for (int x = 0; x < pixels.width() && !ink; ++x) ink = pixels.pixel(x, y) != page;
    if (!ink) continue;
    // A gap in the ink starts a new line: with ink on rows 100 to 110 and 130 to 150, the last
    // line starts at 130.
    if (lastInkRow != y - 1) firstInkRowOfLastLine = y;
    lastInkRow = y;
  }
  if (lastInkRow < 0) throw std::logic_error("the reference page shows no text; did the application start?");
  const int margin = static_cast<int>(kMargin * ratio);
  const int areaTop = std::max(top, firstInkRowOfLastLine - margin);
  // The bottom is exclusive, hence the added 1. At ratio 1, rows 130 to 150 give an area from 126
  // to 155, 29 high.
  const int areaBottom = std::min(bottom, lastInkRow + 1 + margin);
  return {0, areaTop, pixels.width(), areaBottom - areaTop};
}

const Surface& CounterReference::surface() const {
  return _host->surface();
}

}  // namespace brisk::testing
