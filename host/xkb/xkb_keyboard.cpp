/*
 * Keeps one xkbcommon keymap with its state and translates key codes through them. A keymap has to
 * be installed first; setModifiers then updates the state, and keyEvent and deviceKey read symbols
 * and modifiers from it, so their answers depend on the modifiers last reported. Without a keymap,
 * deviceKey still passes on the key code, press and time it was given.
 */
#include "host/xkb/xkb_keyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <stdexcept>
#include <utility>

namespace brisk {
namespace {

std::optional<KeyCode> keyCodeFor(xkb_keysym_t symbol) {
  switch (symbol) {
    case XKB_KEY_Tab:
    // Layouts commonly give this symbol for Shift+Tab; keyEvent reports the shift separately.
    case XKB_KEY_ISO_Left_Tab:
      return KeyCode::tab;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return KeyCode::enter;
    case XKB_KEY_space:
    case XKB_KEY_KP_Space:
      return KeyCode::space;
    case XKB_KEY_Escape:
      return KeyCode::escape;
    default:
      return std::nullopt;
  }
}

}  // namespace

void XkbKeyboard::ContextUnref::operator()(xkb_context* context) const {
  xkb_context_unref(context);
}
void XkbKeyboard::KeymapUnref::operator()(xkb_keymap* keymap) const {
  xkb_keymap_unref(keymap);
}
void XkbKeyboard::StateUnref::operator()(xkb_state* state) const {
  xkb_state_unref(state);
}

XkbKeyboard::XkbKeyboard() : _context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  if (!_context) throw std::runtime_error("could not start xkbcommon for the keyboard");
}

// Members are destroyed in reverse order of declaration: the state, then the keymap, then the
// context they came from.
XkbKeyboard::~XkbKeyboard() = default;

void XkbKeyboard::setKeymap(xkb_keymap* keymap, xkb_state* state) {
  // The old state goes before the keymap it was built from. Each pointer passed in must bring its
  // own reference, which the unique_ptr drops later.
  _state.reset(state);
  _keymap.reset(keymap);
}

std::optional<std::string> XkbKeyboard::setKeymapText(const std::string& text) {
  xkb_keymap* keymap = xkb_keymap_new_from_string(_context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return std::string("the keymap does not compile");
  // Both objects stay in locals until both exist, so a failure leaves the current pair in place;
  // the new keymap then has to be released by hand. A new state starts with no modifiers active
  // until setModifiers is called.
  xkb_state* state = xkb_state_new(keymap);
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return std::string("could not track the keyboard's state");
  }
  setKeymap(keymap, state);
  return std::nullopt;
}

void XkbKeyboard::setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                               std::uint32_t group) {
  // The masks replace the earlier ones instead of adding to them. `group` goes in as the locked
  // layout, with the depressed and latched layouts left at 0.
  if (_state) xkb_state_update_mask(_state.get(), depressed, latched, locked, 0, 0, group);
}

std::optional<KeyEvent> XkbKeyboard::keyEvent(std::uint32_t keycode, bool pressed) const {
  if (!_state) return std::nullopt;
  // A key that yields no symbol, or several at once, comes back as XKB_KEY_NoSymbol and so ends as
  // nullopt.
  const auto code = keyCodeFor(xkb_state_key_get_one_sym(_state.get(), keycode));
  if (!code) return std::nullopt;
  // xkbcommon answers -1 when the keymap lacks the modifier, so the result is compared with 0 and
  // not used as a truth value.
  const bool shift =
      xkb_state_mod_name_is_active(_state.get(), XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
  return KeyEvent{.key = *code, .pressed = pressed, .shift = shift};
}

DeviceKey XkbKeyboard::deviceKey(std::uint32_t keycode, bool pressed, std::uint32_t timeMs) const {
  DeviceKey key{.pressed = pressed, .keycode = keycode, .timeMs = timeMs};
  if (!_state) return key;
  key.keysym = xkb_state_key_get_one_sym(_state.get(), keycode);
  // X11's modifier mask, bit by bit, from the modifiers' names in the keymap.
  static constexpr std::pair<const char*, std::uint32_t> kModifierBits[] = {
      {XKB_MOD_NAME_SHIFT, 1}, {XKB_MOD_NAME_CAPS, 2}, {XKB_MOD_NAME_CTRL, 4},  {XKB_MOD_NAME_ALT, 8},
      {XKB_MOD_NAME_NUM, 16},  {"Mod3", 32},           {XKB_MOD_NAME_LOGO, 64}, {"Mod5", 128}};
  for (const auto& [name, bit] : kModifierBits) {
    // Shift and Ctrl held together give 1 | 4 = 5.
    if (xkb_state_mod_name_is_active(_state.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0) key.modifiers |= bit;
  }
  return key;
}

bool XkbKeyboard::repeats(std::uint32_t keycode) const {
  return _keymap && xkb_keymap_key_repeats(_keymap.get(), keycode) != 0;
}

}  // namespace brisk
