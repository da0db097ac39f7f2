#include "material/interactive_container.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/animation_ticker.h"
#include "material/elevation.h"
#include "paint/canvas.h"
#include "render/kept_pixels.h"
#include "render/view_tree.h"

namespace brisk {
namespace {

double progress(TimePoint now, TimePoint start, Duration duration) {
  return std::clamp(std::chrono::duration<double>(now - start) / std::chrono::duration<double>(duration), 0.0,
                    1.0);
}

// Spreads fast and settles, as Material's standard decelerate easing does.
double decelerate(double t) {
  return 1 - (1 - t) * (1 - t) * (1 - t);
}

struct Ripple {
  Point origin;
  TimePoint start;
  std::optional<TimePoint> fadeStart;  // set when the press ends
};

class InteractiveContainerNode final : public Node {
 public:
  InteractiveContainerNode(InteractiveContainer::Style style, InteractiveContainer::Press press)
      : _style(std::move(style)), _press(press) {}

  void setStyle(const InteractiveContainer::Style& style) {
    if (style == _style) return;
    _style = style;
    invalidatePaint();
  }

  void setPress(const InteractiveContainer::Press& press) {
    if (press == _press) return;
    ViewTree* owner = tree();
    if (owner != nullptr && _style.ripples) {
      _now = owner->scheduler().now();
      if (press.count != _press.count) _ripples.push_back({press.origin, _now, std::nullopt});
      if (!press.held) {
        for (Ripple& ripple : _ripples) {
          if (!ripple.fadeStart) ripple.fadeStart = _now;
        }
      }
      if (!_ripples.empty()) {
        _ticker.start(owner->scheduler(), [this](TimePoint frameTime) { tick(frameTime); });
        invalidateRipples();
      }
    }
    _press = press;
  }

  bool coversWhatIsBelow(const Rect& clip, Point origin) const override {
    return _layers.covers(Rect::fromOriginSize(origin, size()), clip);
  }

  Rect paintBounds() const override {
    const Rect box{0, 0, size().width, size().height};
    return box.united(elevationBounds(box, _style.elevation))
        .united(box.inflated(kFocusRingGap + kFocusRingWidth));
  }

 protected:
  void paintSelf(Canvas& canvas, Point origin) override {
    const Rect box = Rect::fromOriginSize(origin, size());
    const double radius = _style.cornerRadius;
    if (_layers.covers(box, canvas.clipBounds())) {
      // A frame of the ripples alone (a press's first, or the one that ends them): everything under them
      // is as it was when copied.
      _layers.putBack(canvas);
      paintRipples(canvas, origin, box);
      return;
    }
    // An opaque container hides the shadow under it, but for its corners.
    const Rect hidden =
        _style.color.isOpaque() ? box.inflated(-radius * (1 - std::numbers::sqrt2 / 2)) : Rect{};
    paintElevation(canvas, box, radius, _style.elevation, hidden);
    canvas.fillRoundRect(box, radius, _style.color);
    if (_style.stateLayerOpacity > 0) {
      canvas.fillRoundRect(box, radius, _style.stateLayerColor.withOpacity(_style.stateLayerOpacity));
    }
    _layers.keep(canvas, box);
    paintRipples(canvas, origin, box);
  }

  void paintOver(Canvas& canvas, Point origin) override {
    if (!_style.focusRingColor) return;
    const double outset = kFocusRingGap + kFocusRingWidth;
    canvas.strokeRoundRect(Rect::fromOriginSize(origin, size()).inflated(outset),
                           _style.cornerRadius + outset, kFocusRingWidth, *_style.focusRingColor);
  }

 private:
  void paintRipples(Canvas& canvas, Point origin, const Rect& box) const {
    for (const Ripple& ripple : _ripples) paintRipple(canvas, origin, box, ripple);
  }

  void paintRipple(Canvas& canvas, Point origin, const Rect& box, const Ripple& ripple) const {
    const double fade = ripple.fadeStart ? progress(_now, *ripple.fadeStart, kRippleFadeDuration) : 0;
    const double opacity = _style.rippleOpacity * (1 - fade);
    if (opacity <= 0) return;
    // Far enough from the press point to cover the farthest corner.
    const double reach = std::hypot(std::max(ripple.origin.x, size().width - ripple.origin.x),
                                    std::max(ripple.origin.y, size().height - ripple.origin.y));
    const double radius = reach * decelerate(progress(_now, ripple.start, kRippleSpreadDuration));
    canvas.fillCircleInRoundRect(origin + ripple.origin, radius, box, _style.cornerRadius,
                                 _style.stateLayerColor.withOpacity(opacity));
  }

  // Ripples stay inside the container: neither its shadow nor its focus ring needs repainting for them.
  void invalidateRipples() {
    if (ViewTree* owner = tree()) owner->addDamage(Rect::fromOriginSize(globalOffset(), size()));
  }

  void tick(TimePoint frameTime) {
    _now = frameTime;
    std::erase_if(_ripples, [frameTime](const Ripple& ripple) {
      return ripple.fadeStart && frameTime >= *ripple.fadeStart + kRippleFadeDuration;
    });
    invalidateRipples();
    // A ripple that has spread and is still held looks the same every frame: no need to tick for it.
    const bool moving = std::any_of(_ripples.begin(), _ripples.end(), [frameTime](const Ripple& ripple) {
      return ripple.fadeStart || frameTime < ripple.start + kRippleSpreadDuration;
    });
    if (!moving) _ticker.stop();
  }

  InteractiveContainer::Style _style;
  InteractiveContainer::Press _press;
  std::vector<Ripple> _ripples;
  TimePoint _now;
  AnimationTicker _ticker;
  // What lies under the ripples: the page, the shadow, the container and its state layer.
  KeptPixels _layers{*this};
};

}  // namespace

std::unique_ptr<Node> InteractiveContainer::createNode() const {
  return std::make_unique<InteractiveContainerNode>(_style, _press);
}

void InteractiveContainer::updateNode(Node& node) const {
  auto& container = static_cast<InteractiveContainerNode&>(node);
  container.setStyle(_style);
  container.setPress(_press);
}

}  // namespace brisk
