#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/window_accessibility.h"
#include "render/input.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace brisk {

/// Turns a keyboard's key codes into the toolkit's key events through the user's keymap (the one a
/// Wayland compositor sends, or the X server's), so that the user's layout decides which key is Tab or
/// Space. Both window systems' hosts use it.
class XkbKeyboard {
 public:
  /// Throws std::runtime_error when xkbcommon cannot start.
  XkbKeyboard();
  XkbKeyboard(const XkbKeyboard&) = delete;
  XkbKeyboard& operator=(const XkbKeyboard&) = delete;
  ~XkbKeyboard();

  xkb_context* context() const { return _context.get(); }
  /// Takes `keymap` and `state` (both owned from now on; neither null) in place of the current ones.
  void setKeymap(xkb_keymap* keymap, xkb_state* state);
  /// Compiles a keymap from xkb_v1 text. Returns an error message when it does not compile; the previous
  /// keymap stays.
  std::optional<std::string> setKeymapText(const std::string& text);
  bool hasKeymap() const { return _keymap != nullptr; }

  /// The modifiers and group, as the window system reports them.
  void setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);

  /// The event for key code `keycode` (an X keyboard code: a Linux input code + 8) going down or up: Tab
  /// (Shift+Tab too), Return and keypad Enter, Space, Escape. nullopt for other keys or without a keymap.
  std::optional<KeyEvent> keyEvent(std::uint32_t keycode, bool pressed) const;
  /// Key code `keycode` going down or up at `timeMs` as screen readers are offered it: its keysym and the
  /// modifiers held, in X11's numbering. Any key, not only those that become key events.
  DeviceKey deviceKey(std::uint32_t keycode, bool pressed, std::uint32_t timeMs) const;
  /// Whether the keymap lets `keycode` repeat while held.
  bool repeats(std::uint32_t keycode) const;

 private:
  struct ContextUnref {
    void operator()(xkb_context* context) const;
  };
  struct KeymapUnref {
    void operator()(xkb_keymap* keymap) const;
  };
  struct StateUnref {
    void operator()(xkb_state* state) const;
  };

  std::unique_ptr<xkb_context, ContextUnref> _context;
  std::unique_ptr<xkb_keymap, KeymapUnref> _keymap;
  std::unique_ptr<xkb_state, StateUnref> _state;
};

}  // namespace brisk
