#include "host/wayland/keymap_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/xkb/xkb_keyboard.h"

namespace brisk {

std::optional<std::string> setKeymapFromFile(XkbKeyboard& keyboard, int fd, std::uint32_t size) {
  struct stat file {};
  const bool statted = fstat(fd, &file) == 0;
  const int statError = errno;
  // Pages of a mapping beyond the end of the file fault when read (SIGBUS): map only what the file holds.
  if (!statted || size == 0 || file.st_size < static_cast<off_t>(size)) {
    close(fd);
    if (!statted) return std::string("could not read the keymap: ") + std::strerror(statError);
    return "the compositor announced a keymap of " + std::to_string(size) + " bytes in a file of " +
           std::to_string(file.st_size);
  }
  // Since wl_seat 7 the file may only be mapped privately.
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  const int mapError = errno;
  close(fd);
  if (text == MAP_FAILED) return std::string("could not map the keymap: ") + std::strerror(mapError);
  // The text usually ends in a NUL byte that is part of `size`.
  const char* begin = static_cast<const char*>(text);
  std::string copy(begin, strnlen(begin, size));
  munmap(text, size);
  return keyboard.setKeymapText(copy);
}

}  // namespace brisk
