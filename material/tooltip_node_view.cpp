/*
 * Paints the message bubble over the child and forwards hover and pointer phases to the callbacks
 * in the options. A change of visibility arrives through configure(), which starts a fade; the
 * ticker then moves _opacity frame by frame, and painting and paint bounds both take the bubble as
 * absent at zero. The bubble's place is not stored but worked out on request from the text layout,
 * the child's position and the window size.
 */
#include "material/tooltip_node_view.h"

#include <algorithm>
#include <optional>

#include "core/animation_ticker.h"
#include "material/tooltip.h"
#include "paint/canvas.h"
#include "paint/text_layout.h"
#include "render/view_tree.h"

namespace brisk {
namespace {

constexpr Color kContainerColor = Color(0xFF616161).withOpacity(0.9);
constexpr double kCornerRadius = 4;
constexpr EdgeInsets kPadding = EdgeInsets::symmetric(8, 4);
constexpr double kMinHeight = 24;
constexpr double kGap = 8;
constexpr double kWindowMargin = 8;

class TooltipNode final : public Node {
 public:
  explicit TooltipNode(TooltipNodeView::Options options) : _options(std::move(options)) {
    _opacity = _options.visible ? 1 : 0;
  }

  void configure(TooltipNodeView::Options options) {
    // Compared before the new options replace the old ones. Callbacks are left out, since they
    // change nothing on screen.
    const bool looksDifferent = options.message != _options.message || options.style != _options.style;
    const bool visibilityChanged = options.visible != _options.visible;
    _options = std::move(options);
    if (looksDifferent) {
      _text.reset();
      if (_opacity > 0) invalidatePaint();
    }
    if (visibilityChanged) startFade();
  }

  bool wantsHover() const override { return true; }
  void setHovered(bool hovered) override {
    if (_options.onHover) _options.onHover(hovered);
  }

  bool observesPointer() const override { return true; }
  void observePointer(const PointerEvent& event, Point local) override {
    (void)local;
    if (!_options.onPress) return;
    if (event.phase == PointerPhase::down) _options.onPress(true);
    if (event.phase == PointerPhase::up || event.phase == PointerPhase::cancel) _options.onPress(false);
  }

  Rect paintBounds() const override {
    const Rect box{0, 0, size().width, size().height};
    // The bubble lies outside the child's box, so the bounds must take it in for as long as any of
    // it shows.
    return _opacity > 0 ? box.united(bubble()) : box;
  }

 protected:
  void paintOver(Canvas& canvas, Point origin) override {
    if (_opacity <= 0) return;
    const Rect area = bubble().translated(origin);
    // The bubble lies beside the target, whose own repaints (a ripple) need not paint it again.
    if (!area.intersects(canvas.clipBounds())) return;
    // Grouped so that box and text fade as one picture; faded separately, the box would show
    // through the letters. At full opacity the group is spared.
    if (_opacity < 1) canvas.beginOpacity(_opacity);
    canvas.fillRoundRect(area, kCornerRadius, kContainerColor);
    const Size textSize = text().size();
    canvas.drawText(
        text(), {area.x + (area.width - textSize.width) / 2, area.y + (area.height - textSize.height) / 2});
    if (_opacity < 1) canvas.endOpacity();
  }

 private:
  const TextLayout& text() const {
    const double ratio = devicePixelRatio();
    const ViewTree* owner = tree();
    const double maxWidth =
        owner ? owner->logicalSize().width - 2 * kWindowMargin - kPadding.horizontal() : kInfinity;
    // Pixel ratio and window width can change without a call to configure(), so they are checked
    // here; message and style changes drop the layout there.
    if (!_text || _textRatio != ratio || _textMaxWidth != maxWidth) {
      _text.emplace(_options.message, _options.style, std::max(0.0, maxWidth), ratio);
      _textRatio = ratio;
      _textMaxWidth = maxWidth;
    }
    return *_text;
  }

  // The bubble in own coordinates, placed against the window.
  Rect bubble() const {
    const Size textSize = text().size();
    const Size extent{textSize.width + kPadding.horizontal(),
                      std::max(kMinHeight, textSize.height + kPadding.vertical())};
    const ViewTree* owner = tree();
    const Size window = owner ? owner->logicalSize() : Size{kInfinity, kInfinity};
    const Rect target = Rect::fromOriginSize(globalOffset(), size());

    double y = target.y - kGap - extent.height;
    // With the child's top at 20 and a bubble 24 high, y is 20 - 8 - 24 = -12, so the bubble goes
    // below, though no lower than the window margin allows.
    if (y < kWindowMargin)
      y = std::min(target.bottom() + kGap, window.height - kWindowMargin - extent.height);
    // In a window 400 wide, a bubble 100 wide centred on 380 would start at 330 and is pulled back
    // to 292. The outer max comes last, so a bubble too wide for the window keeps its left margin.
    const double x = std::max(kWindowMargin, std::min(target.center().x - extent.width / 2,
                                                      window.width - kWindowMargin - extent.width));
    return Rect::fromOriginSize(Point{x, y} - target.origin(), extent);
  }

  void startFade() {
    ViewTree* owner = tree();
    if (owner == nullptr || !_options.fades) {
      // A fade still running would otherwise overwrite the opacity set here on its next frame.
      _ticker.stop();
      _opacity = _options.visible ? 1 : 0;
      invalidatePaint();
      return;
    }
    // Starting from the current opacity keeps a reversed fade from jumping.
    _fadeFrom = _opacity;
    _fadeStart = owner->scheduler().now();
    _ticker.start(owner->scheduler(), [this](TimePoint frameTime) { tick(frameTime); });
  }

  void tick(TimePoint frameTime) {
    const double target = _options.visible ? 1 : 0;
    // A constant rate, so a fade reversed halfway takes only as long to undo.
    const double step = std::chrono::duration<double>(frameTime - _fadeStart) /
                        std::chrono::duration<double>(kTooltipFadeDuration);
    // Reversed at 0.4, the fade reaches 0 after 0.4 × 150 = 60 ms. The limits return the target
    // itself once it is passed, so the exact comparison below is sure to stop the ticker.
    _opacity = target > _fadeFrom ? std::min(target, _fadeFrom + step) : std::max(target, _fadeFrom - step);
    invalidatePaint();
    if (_opacity == target) _ticker.stop();
  }

  TooltipNodeView::Options _options;
  double _opacity = 0;
  double _fadeFrom = 0;
  TimePoint _fadeStart;
  AnimationTicker _ticker;
  // Mutable because const methods such as paintBounds() may be the first to need the layout.
  mutable std::optional<TextLayout> _text;
  mutable double _textRatio = 0;
  mutable double _textMaxWidth = 0;
};

}  // namespace

std::unique_ptr<Node> TooltipNodeView::createNode() const {
  return std::make_unique<TooltipNode>(_options);
}

void TooltipNodeView::updateNode(Node& node) const {
  // The cast is unchecked and relies on the node having come from createNode() above.
  static_cast<TooltipNode&>(node).configure(_options);
}

}  // namespace brisk
