#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "render/input.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace brisk {

/// Turns a Wayland keyboard's key codes into the toolkit's key events through the keymap the compositor
/// sends, so that the user's layout decides which key is Tab or Space.
class XkbKeyboard {
 public:
  XkbKeyboard();
  XkbKeyboard(const XkbKeyboard&) = delete;
  XkbKeyboard& operator=(const XkbKeyboard&) = delete;
  ~XkbKeyboard();

  /// Takes the keymap from `fd` (xkb_v1 text, `size` bytes, as wl_keyboard.keymap sends it) and closes
  /// `fd`. Returns an error message when it cannot be read or compiled; the previous keymap stays.
  std::optional<std::string> setKeymap(int fd, std::uint32_t size);
  /// Compiles a keymap from xkb_v1 text; the same as setKeymap() without the file descriptor.
  std::optional<std::string> setKeymapText(const std::string& text);
  bool hasKeymap() const { return _keymap != nullptr; }

  /// wl_keyboard.modifiers.
  void setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);

  /// The event for Linux key code `key` (as wl_keyboard.key sends it) going down or up: Tab (Shift+Tab
  /// too), Return and keypad Enter, Space, Escape. nullopt for other keys or without a keymap.
  std::optional<KeyEvent> keyEvent(std::uint32_t key, bool pressed) const;
  /// Whether the keymap lets `key` repeat while held.
  bool repeats(std::uint32_t key) const;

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
