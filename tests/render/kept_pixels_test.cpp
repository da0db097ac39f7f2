// A node that animates within its box keeps what lies under it and puts that back, instead of having the
// frame paint everything below it again: never once something under it has changed, and at any pixel
// ratio, with a box off the device pixel grid.

#include "render/kept_pixels.h"

#include <gtest/gtest.h>

#include "core/find_state.h"
#include "core/stateful_view.h"
#include "host/headless/headless_host.h"
#include "paint/canvas.h"
#include "render/node_view.h"
#include "render/stack.h"
#include "render/view_tree.h"
#include "testing/golden.h"

namespace brisk {
namespace {

/// A square of one colour that counts how often it is painted.
class CountedSquare final : public NodeView {
 public:
  CountedSquare(Color color, int* paints) : _color(color), _paints(paints) {}
  std::unique_ptr<Node> createNode() const override { return std::make_unique<SquareNode>(_color, _paints); }
  void updateNode(Node& node) const override { static_cast<SquareNode&>(node).setColor(_color); }

 private:
  class SquareNode final : public Node {
   public:
    SquareNode(Color color, int* paints) : _color(color), _paints(paints) {}
    void setColor(Color color) {
      if (color == _color) return;
      _color = color;
      invalidatePaint();
    }

   protected:
    void paintSelf(Canvas& canvas, Point origin) override {
      ++*_paints;
      canvas.fillRect(Rect::fromOriginSize(origin, size()), _color);
    }

   private:
    Color _color;
    int* _paints;
  };

  Color _color;
  int* _paints;
};

/// A translucent rounded layer with a dot over it that moves along with `step`: a change that repaints the
/// node's box alone, as an animation does, with the layer and everything below kept.
class SteppingDot final : public NodeView {
 public:
  explicit SteppingDot(int step) : _step(step) {}
  std::unique_ptr<Node> createNode() const override { return std::make_unique<DotNode>(_step); }
  void updateNode(Node& node) const override { static_cast<DotNode&>(node).setStep(_step); }

 private:
  class DotNode final : public Node {
   public:
    explicit DotNode(int step) : _step(step) {}
    void setStep(int step) {
      if (step == _step) return;
      _step = step;
      if (ViewTree* owner = tree()) owner->addDamage(Rect::fromOriginSize(globalOffset(), size()));
    }
    bool coversWhatIsBelow(const Rect& clip, Point origin) const override {
      return _kept.covers(Rect::fromOriginSize(origin, size()), clip);
    }

   protected:
    void paintSelf(Canvas& canvas, Point origin) override {
      const Rect box = Rect::fromOriginSize(origin, size());
      if (_kept.covers(box, canvas.clipBounds())) {
        _kept.putBack(canvas);
      } else {
        canvas.fillRoundRect(box, 9, Color(0x8040A0FF));
        _kept.keep(canvas, box);
      }
      canvas.fillCircle({origin.x + 8 + 3 * (_step % 10), origin.y + size().height / 2}, 6,
                        Color(0xE0202020));
    }

   private:
    int _step;
    KeptPixels _kept{*this};
  };

  int _step;
};

class DotOverSquare final : public StatefulView {
 public:
  explicit DotOverSquare(int* squarePaints) : _squarePaints(squarePaints) {}
  std::shared_ptr<StateBase> createState() const override;
  int* squarePaints() const { return _squarePaints; }

 private:
  int* _squarePaints;
};

class DotOverSquareState final : public State<DotOverSquare> {
 public:
  Child build(BuildContext&) override {
    // Off the device pixel grid at every ratio but 1.
    const Pinned::Edges at{.left = 20.3, .top = 30.6, .width = 50.5, .height = 30.2};
    return Stack({Pinned(at, CountedSquare(_square, view().squarePaints())), Pinned(at, SteppingDot(_step))});
  }
  void step() {
    setState([&] { ++_step; });
  }
  void recolourSquare(Color color) {
    setState([&] { _square = color; });
  }

 private:
  int _step = 0;
  Color _square{0xFFFF0000};
};

std::shared_ptr<StateBase> DotOverSquare::createState() const {
  return std::make_shared<DotOverSquareState>();
}

class KeptPixelsTest : public ::testing::TestWithParam<double> {};

TEST_P(KeptPixelsTest, frames_of_the_animation_alone_paint_nothing_below_and_look_like_whole_repaints) {
  const double ratio = GetParam();
  int partialPaints = 0;
  int wholePaints = 0;
  HeadlessHost partial({120, 100}, ratio);
  HeadlessHost whole({120, 100}, ratio);
  partial.viewTree().attach(DotOverSquare(&partialPaints));
  whole.viewTree().attach(DotOverSquare(&wholePaints));
  partial.pump();
  whole.pump();
  // Each frame of `whole` repaints the window, and so paints everything under the dot again.
  const auto step = [&](void (*change)(DotOverSquareState&)) {
    for (HeadlessHost* host : {&partial, &whole}) {
      change(*findState<DotOverSquareState>(*host->viewTree().rootElement()));
    }
    whole.viewTree().addDamage({0, 0, 120, 100});
    partial.pump();
    whole.pump();
    return testing::differingPixels(partial.surface(), whole.surface());
  };
  const auto moveDot = [](DotOverSquareState& state) { state.step(); };
  for (int frame = 0; frame < 3; ++frame) {
    const int paintsBefore = partialPaints;
    ASSERT_EQ(step(moveDot), 0) << "frame " << frame;
    EXPECT_EQ(partialPaints, paintsBefore) << "frame " << frame << " painted the square under the dot";
  }
  // A change under the dot in a frame that also moves it, and the frames after it.
  ASSERT_EQ(step([](DotOverSquareState& state) {
              state.step();
              state.recolourSquare(Color(0xFF00C000));
            }),
            0);
  for (int frame = 0; frame < 2; ++frame) ASSERT_EQ(step(moveDot), 0) << "frame " << frame << " after";
  EXPECT_LT(partialPaints, wholePaints);
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, KeptPixelsTest, ::testing::Values(1.0, 1.5, 2.0));

}  // namespace
}  // namespace brisk
