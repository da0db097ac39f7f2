#include "host/no_display_error.h"

#include <string>

namespace brisk {

// On a Mac the window server is there whenever someone is logged in at the desktop; SDL finds none only
// in a session without one, such as a login over ssh. There is no Wayland to name.
NoDisplayError::NoDisplayError(std::string_view program, std::string_view /*waylandDisplay*/)
    : std::runtime_error("no display available (start " + std::string(program) +
                         " from a desktop session on the Mac, not over a remote shell)") {}

}  // namespace brisk
