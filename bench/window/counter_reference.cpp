/*
 * Runs the counter application in a headless host and reads the expected pixels back from it. The
 * constructor starts the application, press() taps its button, and both then park the pointer at
 * the resting point and let a second pass. countArea() relies on that point showing bare page,
 * because it takes the page colour from its pixel.
 */
#include "bench/window/counter_reference.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "host/app_entry.h"
#include "host/headless/headless_host.h"
#include "testing/counter_app.h"

namespace brisk::bench {
namespace {

constexpr int kMargin = 4;
// Height of the top app bar, logical pixels.
constexpr int kAppBarHeight = 64;

}  // namespace

CounterReference::CounterReference(Size logicalSize)
    : _logicalSize(logicalSize), _host(std::make_unique<HeadlessHost>(logicalSize, 1.0)) {
  app::main();
  _host->pump();
  _host->hover(testing::counterRestingPoint(_logicalSize));
  _host->advance(std::chrono::seconds(1));
}

// Defined here because deleting the host needs the complete HeadlessHost, which the header only
// declares.
CounterReference::~CounterReference() = default;

// Presses add up over calls: press(1000) and then press(10000) leave the count at 11000.
void CounterReference::press(int count) {
  const Point button = testing::counterButtonCentre(_logicalSize);
  for (int i = 0; i < count; ++i) _host->tap(button);
  _host->hover(testing::counterRestingPoint(_logicalSize));
  _host->advance(std::chrono::seconds(1));
}

testing::PixelArea CounterReference::countArea() const {
  const Surface& pixels = _host->surface();
  const Point resting = testing::counterRestingPoint(_logicalSize);
  const Color page = pixels.pixel(static_cast<int>(resting.x), static_cast<int>(resting.y));
  // Below the app bar and above the button, text is the only thing that is not page colour.
  const int top = kAppBarHeight;
  const int bottom = pixels.height() - 80;
  int lastInkRow = -1;
  int firstInkRowOfLastLine = -1;
  for (int y = top; y < bottom; ++y) {
    bool ink = false;
    for (int x = 0; x < pixels.width() && !ink; ++x) ink = pixels.pixel(x, y) != page;
    if (!ink) continue;
    // A gap above an inked row starts a new line of text. With ink in rows 200–210 and 230–250,
    // the last line starts at 230, and the margins make the area rows 226 to 254.
    if (lastInkRow != y - 1) firstInkRowOfLastLine = y;
    lastInkRow = y;
  }
  if (lastInkRow < 0) throw std::logic_error("the reference page shows no text; did the application start?");
  const int areaTop = std::max(top, firstInkRowOfLastLine - kMargin);
  const int areaBottom = std::min(bottom, lastInkRow + 1 + kMargin);
  return {0, areaTop, pixels.width(), areaBottom - areaTop};
}

const Surface& CounterReference::surface() const {
  return _host->surface();
}

}  // namespace brisk::bench
