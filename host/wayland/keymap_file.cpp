#include "host/wayland/keymap_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/xkb/xkb_keyboard.h"

namespace brisk {
namespace {

std::string shorterThanAnnounced(std::uint32_t size, long long fileSize) {
  return "the compositor announced a keymap of " + std::to_string(size) + " bytes in a file of " +
         std::to_string(fileSize);
}

}  // namespace

std::optional<std::string> setKeymapFromFile(XkbKeyboard& keyboard, int fd, std::uint32_t size) {
  // Read, not mapped: a mapping faults (SIGBUS) where it reaches past the end of the file, and the
  // compositor may announce more than it sends or shrink the file after any check of its size.
  struct stat file {};
  if (fstat(fd, &file) != 0) {
    const int error = errno;
    close(fd);
    return std::string("could not read the keymap: ") + std::strerror(error);
  }
  // The file's size bounds what is set aside for the text, whatever the compositor announced.
  if (size == 0 || file.st_size < static_cast<off_t>(size)) {
    close(fd);
    return shorterThanAnnounced(size, file.st_size);
  }
  std::string text(size, '\0');
  std::size_t read = 0;
  while (read < size) {
    const ssize_t got = pread(fd, text.data() + read, size - read, static_cast<off_t>(read));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      return std::string("could not read the keymap: ") + std::strerror(error);
    }
    if (got == 0) break;
    read += static_cast<std::size_t>(got);
  }
  close(fd);
  if (read < size) return shorterThanAnnounced(size, static_cast<long long>(read));
  // The text usually ends in a NUL byte that is part of `size`.
  text.resize(std::strlen(text.c_str()));
  return keyboard.setKeymapText(text);
}

}  // namespace brisk
