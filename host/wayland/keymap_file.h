#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brisk {

class XkbKeyboard;

/// Gives `keyboard` the keymap a compositor sent in `fd` (xkb_v1 text, `size` bytes, as
/// wl_keyboard.keymap says), and closes `fd`. Returns an error message when the file is smaller than
/// `size`, cannot be read or does not compile; the previous keymap stays.
std::optional<std::string> setKeymapFromFile(XkbKeyboard& keyboard, int fd, std::uint32_t size);

}  // namespace brisk
