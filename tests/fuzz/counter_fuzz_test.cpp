// A seeded stream of random pointer, key, resize (0×0 to 8000×8000), pixel-ratio, brightness and clock
// events through the headless host, driving the counter application's own code. Every tap on the button
// must count once and nothing else may count. The seed is printed; BRISK_FUZZ_SEED repeats a run and
// BRISK_FUZZ_EVENTS makes it longer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "host/app_entry.h"
#include "host/headless/headless_host.h"
#include "testing/counter_app.h"
#include "testing/node_lookup.h"

namespace brisk {
namespace {

using testing::CounterScreen;

constexpr std::uint64_t kDefaultSeed = 20261216;
constexpr long kDefaultEvents = 300;
constexpr double kMaxSide = 8000;
// Every side of the surface stays within this many device pixels, so one frame never needs more than a
// quarter of a gigabyte.
constexpr double kMaxDeviceSide = 8000;
// Below this the button may be clipped or overlap the app bar, so no press goes down there at all.
constexpr Size kRoomForTheButton{200, 200};

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return std::strtoull(value, nullptr, 10);
}

/// Draws from a Mersenne Twister by plain arithmetic, so that a seed means the same stream with every
/// standard library (its distributions may differ).
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : _engine(seed) {}

  /// An integer in [0, count).
  std::uint64_t below(std::uint64_t count) { return _engine() % count; }
  /// A number in [low, high].
  double between(double low, double high) {
    return low + (high - low) * static_cast<double>(_engine() >> 11) / static_cast<double>(1ULL << 53);
  }
  bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }

 private:
  std::mt19937_64 _engine;
};

class CounterFuzz {
 public:
  explicit CounterFuzz(std::uint64_t seed) : _draw(seed) {
    app::main();
    _host.pump();
  }

  /// Sends one random event and checks the count.
  void step() {
    switch (_draw.below(10)) {
      case 0:
      case 1:
        tapTheButton();
        break;
      case 2:
        tapAwayFromTheButton();
        break;
      case 3:
        dragAwayFromTheButton();
        break;
      case 4:
        _host.hover(anywhere());
        if (_draw.chance(20)) _host.leave();
        break;
      case 5: {
        // Enter and space would press whatever has focus, which is not a tap.
        constexpr KeyCode kKeys[] = {KeyCode::tab, KeyCode::escape, KeyCode::other};
        _host.key(kKeys[_draw.below(std::size(kKeys))], _draw.chance(30));
        break;
      }
      case 6:
        resize(randomSize(), _ratio);
        break;
      case 7: {
        constexpr double kRatios[] = {0.25, 0.5, 1, 1.25, 1.5, 1.75, 2, 3, 4};
        resize(_size, kRatios[_draw.below(std::size(kRatios))]);
        break;
      }
      case 8: {
        PlatformSettings settings;
        settings.brightness = _draw.chance(50) ? Brightness::dark : Brightness::light;
        _host.setPlatformSettings(settings);
        break;
      }
      default:
        _host.advance(std::chrono::milliseconds(_draw.below(1200)));
        break;
    }
  }

  std::int64_t taps() const { return _taps; }
  std::int64_t counted() { return CounterScreen(_host.viewTree()).pressCount(); }
  HeadlessHost& host() { return _host; }
  std::string where() const {
    return std::to_string(_size.width) + " × " + std::to_string(_size.height) + " at ratio " +
           std::to_string(_ratio);
  }

 private:
  bool roomForTheButton() const {
    return _size.width >= kRoomForTheButton.width && _size.height >= kRoomForTheButton.height;
  }

  void tapTheButton() {
    if (!roomForTheButton()) return;
    const Point centre = testing::counterButtonCentre(_size);
    // Anywhere within the middle of the 56 × 56 button.
    _host.tap({centre.x + _draw.between(-20, 20), centre.y + _draw.between(-20, 20)});
    ++_taps;
  }

  // A point in the window at least 80 logical pixels left of or above the bottom end corner, where the
  // button's 56 × 56 box (16 from each edge) cannot be.
  Point awayFromTheButton() {
    if (_draw.chance(50)) return {_draw.between(0, _size.width - 80), _draw.between(0, _size.height - 1)};
    return {_draw.between(0, _size.width - 1), _draw.between(0, _size.height - 80)};
  }

  void tapAwayFromTheButton() {
    if (roomForTheButton()) _host.tap(awayFromTheButton());
  }

  void dragAwayFromTheButton() {
    if (!roomForTheButton()) return;
    _host.pointerDown(awayFromTheButton());
    for (int moves = static_cast<int>(_draw.below(4)); moves > 0; --moves) _host.pointerMove(anywhere());
    _host.pointerUp(awayFromTheButton());
  }

  Point anywhere() { return {_draw.between(-50, _size.width + 50), _draw.between(-50, _size.height + 50)}; }

  // Mostly sizes a window has; now and then the extremes.
  Size randomSize() {
    switch (_draw.below(8)) {
      case 0:
        return {0, 0};
      case 1:
        return {std::floor(_draw.between(0, 3)), std::floor(_draw.between(0, 3))};
      case 2:
        return _draw.chance(50) ? Size{kMaxSide, std::floor(_draw.between(0, 300))}
                                : Size{std::floor(_draw.between(0, 300)), kMaxSide};
      case 3:
        return {_draw.between(0, kMaxSide), _draw.between(0, kMaxSide)};
      default:
        return {std::floor(_draw.between(100, 1600)), std::floor(_draw.between(100, 1200))};
    }
  }

  void resize(Size size, double ratio) {
    const double side = std::max({size.width, size.height, 1.0});
    _size = size;
    _ratio = std::min(ratio, kMaxDeviceSide / side);
    _host.resize(_size, _ratio);
  }

  Draw _draw;
  Size _size{800, 600};
  double _ratio = 1;
  HeadlessHost _host{_size, _ratio};
  std::int64_t _taps = 0;
};

TEST(CounterFuzz, a_seeded_stream_of_random_input_counts_every_tap_and_nothing_else) {
  const std::uint64_t seed = environmentNumber("BRISK_FUZZ_SEED", kDefaultSeed);
  const auto events = static_cast<long>(environmentNumber("BRISK_FUZZ_EVENTS", kDefaultEvents));
  std::printf("fuzz seed %llu, %ld events (repeat with BRISK_FUZZ_SEED=%llu BRISK_FUZZ_EVENTS=%ld)\n",
              static_cast<unsigned long long>(seed), events, static_cast<unsigned long long>(seed), events);
  RecordProperty("seed", std::to_string(seed));

  CounterFuzz fuzz(seed);
  for (long event = 0; event < events; ++event) {
    fuzz.step();
    ASSERT_EQ(fuzz.counted(), fuzz.taps())
        << "after event " << event << " of seed " << seed << ", at " << fuzz.where();
  }
  EXPECT_GT(fuzz.taps(), events / 10) << "the stream should tap the button often";

  // And the screen shows it, once the window is big enough to show anything.
  fuzz.host().resize({800, 600}, 1);
  EXPECT_NE(testing::findNode(fuzz.host().viewTree().rootNode(), std::to_string(fuzz.taps())), nullptr)
      << "the count on screen is not " << fuzz.taps();
}

}  // namespace
}  // namespace brisk
