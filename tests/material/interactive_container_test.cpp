// A ripple's frames put back a copy of what lies under the container instead of painting it: never once
// something under it has changed.

#include "material/interactive_container.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/find_state.h"
#include "core/stateful_view.h"
#include "host/headless/headless_host.h"
#include "render/background.h"
#include "render/stack.h"
#include "testing/golden.h"

namespace brisk {
namespace {

constexpr Size kWindow{200, 150};

/// A translucent container over a square of the same size, which a frame may recolour while a ripple plays.
class ContainerOverSquare final : public StatefulView {
 public:
  std::shared_ptr<StateBase> createState() const override;
};

class ContainerOverSquareState final : public State<ContainerOverSquare> {
 public:
  Child build(BuildContext&) override {
    const Pinned::Edges at{.left = 40, .top = 40, .width = 56, .height = 56};
    const InteractiveContainer::Style style{.color = Color(0x80FFFFFF),
                                            .cornerRadius = 16,
                                            .stateLayerColor = Color(0xFF000000),
                                            .rippleOpacity = 0.12};
    return Stack({Pinned(at, Background(_square)), Pinned(at, InteractiveContainer(style, _press, {}))});
  }
  /// A click: pressed and released at once.
  void click() {
    setState([&] { _press = {_press.count + 1, {20, 30}, false}; });
  }
  void recolourSquare(Color color) {
    setState([&] { _square = color; });
  }

 private:
  Color _square{0xFFFF0000};
  InteractiveContainer::Press _press;
};

std::shared_ptr<StateBase> ContainerOverSquare::createState() const {
  return std::make_shared<ContainerOverSquareState>();
}

TEST(InteractiveContainerLayers, every_change_under_the_container_is_painted_whether_a_ripple_plays_or_not) {
  for (const double ratio : {1.0, 2.0}) {
    HeadlessHost partial(kWindow, ratio);
    HeadlessHost whole(kWindow, ratio);
    for (HeadlessHost* host : {&partial, &whole}) {
      host->viewTree().attach(ContainerOverSquare());
      host->pump();
    }
    // Each frame of `partial` repaints what changed; each of `whole` repaints the window.
    const auto step = [&](const std::function<void(ContainerOverSquareState&)>& change) {
      for (HeadlessHost* host : {&partial, &whole})
        change(*findState<ContainerOverSquareState>(*host->viewTree().rootElement()));
      whole.viewTree().addDamage({0, 0, kWindow.width, kWindow.height});
      partial.advance(kFrameInterval);
      whole.advance(kFrameInterval);
      return testing::differingPixels(partial.surface(), whole.surface());
    };
    // A click, the square recoloured while its ripple plays and again once it has ended, a click that
    // starts from what the first left, and one in the same frame as a recolouring.
    for (int frame = 0; frame < 60; ++frame) {
      std::function<void(ContainerOverSquareState&)> change = [](ContainerOverSquareState&) {};
      if (frame == 0 || frame == 22) change = [](ContainerOverSquareState& state) { state.click(); };
      if (frame == 2)
        change = [](ContainerOverSquareState& state) { state.recolourSquare(Color(0xFF0000FF)); };
      if (frame == 18)
        change = [](ContainerOverSquareState& state) { state.recolourSquare(Color(0xFF00FF00)); };
      if (frame == 40) {
        change = [](ContainerOverSquareState& state) {
          state.click();
          state.recolourSquare(Color(0xFFFFFF00));
        };
      }
      ASSERT_EQ(step(change), 0) << "frame " << frame << " at pixel ratio " << ratio;
    }
    EXPECT_FALSE(partial.scheduler().animating());
  }
}

}  // namespace
}  // namespace brisk
