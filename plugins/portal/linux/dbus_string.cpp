/*
 * Keeps text that cannot travel as a D-Bus string away from GLib; with an explicit length,
 * embedded NULs fail validation too.
 */
#include "plugins/portal/linux/dbus_string.h"

#include <glib.h>

#include <stdexcept>
#include <string>

namespace brisk::plugins::portal {

void requireDbusString(std::string_view text, std::string_view what) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    throw std::invalid_argument(std::string(what) + " is not valid UTF-8");
  }
}

}  // namespace brisk::plugins::portal
