/*
 * Turns hover and press reports from the node view into one flag, _visible, that says whether the
 * tooltip shows. build() passes that flag down together with the callbacks; the callbacks start or
 * cancel two timers, and a timer that runs out changes the flag through setState(), which leads to
 * a new build. A tooltip shown by a long press follows the press instead of the pointer, which
 * _shownByLongPress records.
 */
#include "material/tooltip.h"

#include "core/one_shot_timer.h"
#include "core/platform_settings.h"
#include "material/theme.h"
#include "material/tooltip_node_view.h"
#include "render/view_tree.h"

namespace brisk {
namespace {

constexpr Color kMessageColor{0xFFFFFFFF};
constexpr double kMessageSize = 12;
constexpr double kMessageLineHeight = 16;

class TooltipState final : public State<Tooltip> {
 protected:
  Child build(BuildContext& context) override {
    // Kept for the callbacks, which run outside build(). They are handed out below, so the pointer
    // is set before one can use it.
    _scheduler = &ViewTree::of(context).scheduler();
    const double textScale = Platform::of(context).textScale;
    TextStyle style{.family = Theme::of(context).textStyles.bodySmall.family,
                    .size = kMessageSize * textScale,
                    .lineHeight = kMessageLineHeight * textScale,
                    .color = kMessageColor};
    return TooltipNodeView({.message = view().options().message,
                            .style = std::move(style),
                            .visible = _visible,
                            .fades = !Platform::of(context).reduceMotion,
                            .onHover = [this](bool hovered) { hoverChanged(hovered); },
                            .onPress = [this](bool pressed) { pressChanged(pressed); }},
                           view().options().child);
  }

  void dispose() override {
    // Both timers' callbacks capture this, so neither may stay pending once the state is disposed.
    _showTimer.cancel();
    _hideTimer.cancel();
  }

 private:
  void hoverChanged(bool hovered) {
    if (hovered) {
      _hideTimer.cancel();
      // A pending long press keeps its own wait.
      if (!_visible && !_showTimer.pending())
        _showTimer.start(*_scheduler, kTooltipWaitDuration, [this] { show(); });
      return;
    }
    _showTimer.cancel();
    if (_visible && !_shownByLongPress)
      _hideTimer.start(*_scheduler, kTooltipExitGracePeriod, [this] { hide(); });
  }

  void pressChanged(bool pressed) {
    if (pressed) {
      // Pressing again while a long-press tooltip lingers stops its countdown. The flag stays set,
      // so the next release starts the full wait anew.
      _hideTimer.cancel();
      if (_visible) return;
      _showTimer.start(*_scheduler, kTooltipWaitDuration, [this] {
        _shownByLongPress = true;
        show();
      });
      return;
    }
    // Released before the wait was over: a tap, which shows nothing.
    _showTimer.cancel();
    if (_shownByLongPress) _hideTimer.start(*_scheduler, kTooltipLongPressShowDuration, [this] { hide(); });
  }

  void show() {
    setState([&] { _visible = true; });
  }

  void hide() {
    setState([&] {
      _visible = false;
      // Cleared here so that a later tooltip shown by hover goes away when the pointer leaves.
      _shownByLongPress = false;
    });
  }

  Scheduler* _scheduler = nullptr;
  OneShotTimer _showTimer;
  OneShotTimer _hideTimer;
  bool _visible = false;
  bool _shownByLongPress = false;
};

}  // namespace

std::shared_ptr<StateBase> Tooltip::createState() const {
  return std::make_shared<TooltipState>();
}

}  // namespace brisk
