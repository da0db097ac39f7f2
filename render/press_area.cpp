/*
 * Turns pointer events, keys and screen reader actions into the callbacks of a PressHandlers. A
 * press runs from startPress() to endPress(), with `_pressing` and `_longPressed` as its state and
 * a timer that sets the latter; release, cancel, dragging out and disabling finish it through
 * endPress(). Taps from all three sources meet in activate(). Each update replaces the handlers on
 * the same node, so a press under way reports to the newest ones.
 */
#include "render/press_area.h"

#include "core/one_shot_timer.h"
#include "render/view_tree.h"

namespace brisk {
namespace {

class PressAreaNode final : public Node {
 public:
  PressAreaNode(PressHandlers handlers, PressArea::Options options) {
    configure(std::move(handlers), std::move(options));
  }

  void configure(PressHandlers handlers, PressArea::Options options) {
    _handlers = std::move(handlers);
    // Disabling ends a press at once, so a later release finds `_pressing` false and does not tap.
    // The handlers are swapped first, so the new onPressEnd hears it.
    if (!options.enabled && _pressing) endPress();
    _enabled = options.enabled;
    _focusable = options.focusable;
    setSemantics(std::move(options.semanticLabel), options.role);
  }

  bool handlesPointer() const override { return _enabled; }
  bool wantsHover() const override { return _enabled; }
  bool focusable() const override { return _enabled && _focusable; }

  void setHovered(bool hovered) override {
    if (_handlers.onHover) _handlers.onHover(hovered);
  }

  void setFocusShown(bool shown) override {
    if (_handlers.onFocus) _handlers.onFocus(shown);
  }

  bool handleKey(const KeyEvent& event) override {
    // Acts when the key goes down; a release returns false and counts as unused.
    if (!_enabled || !event.pressed || (event.key != KeyCode::enter && event.key != KeyCode::space))
      return false;
    activate();
    return true;
  }

  bool semanticEnabled() const override { return _enabled; }
  bool supportsAction(SemanticAction action) const override {
    return action == SemanticAction::press && _enabled && _handlers.onTap;
  }
  void performAction(SemanticAction action) override {
    if (supportsAction(action)) activate();
  }

  void handlePointer(const PointerEvent& event, Point local) override {
    const bool inside = Rect{0, 0, size().width, size().height}.contains(local);
    switch (event.phase) {
      case PointerPhase::down:
        startPress(local);
        break;
      case PointerPhase::move:
        // After a long press the pointer may leave the box without ending it, so that
        // onLongPressEnd still comes on release.
        if (_pressing && !inside && !_longPressed) endPress();  // dragged out: no tap
        break;
      case PointerPhase::up: {
        if (!_pressing) break;
        // Read before endPress(), which clears the flag. A press held for 600 ms gives onLongPress
        // at 500, then onPressEnd and onLongPressEnd on release, without a tap.
        const bool longPressed = _longPressed;
        endPress();
        if (longPressed) {
          if (_handlers.onLongPressEnd) _handlers.onLongPressEnd();
        } else if (inside) {
          activate();
        }
        break;
      }
      case PointerPhase::cancel:
      case PointerPhase::leave:
        if (_pressing) {
          const bool longPressed = _longPressed;
          endPress();
          if (longPressed && _handlers.onLongPressEnd) _handlers.onLongPressEnd();
        }
        break;
    }
  }

 private:
  /// A tap, Enter or Space, or a screen reader's press: all end here.
  void activate() {
    if (_handlers.onTap) _handlers.onTap();
  }

  void startPress(Point local) {
    _pressing = true;
    _longPressed = false;
    // A node outside a tree has no scheduler to use, so its press can tap but does not become
    // long.
    if (ViewTree* owner = tree()) {
      _longPressTimer.start(owner->scheduler(), kLongPressTimeout, [this] {
        _longPressed = true;
        if (_handlers.onLongPress) _handlers.onLongPress();
      });
    }
    if (_handlers.onPressStart) _handlers.onPressStart(local);
  }

  void endPress() {
    _pressing = false;
    _longPressed = false;
    _longPressTimer.cancel();
    if (_handlers.onPressEnd) _handlers.onPressEnd();
  }

  PressHandlers _handlers;
  bool _enabled = true;
  bool _focusable = true;
  bool _pressing = false;
  bool _longPressed = false;
  OneShotTimer _longPressTimer;  // cancelled with the node
};

}  // namespace

std::unique_ptr<Node> PressArea::createNode() const {
  return std::make_unique<PressAreaNode>(_handlers, _options);
}

void PressArea::updateNode(Node& node) const {
  static_cast<PressAreaNode&>(node).configure(_handlers, _options);
}

}  // namespace brisk
