/*
 * Forms the exception's text from `program`, copied into a std::string so that it can be
 * concatenated.
 */
#include "host/sdl/no_display_error.h"

#include <string>

namespace brisk {

NoDisplayError::NoDisplayError(std::string_view program)
    : std::runtime_error("no display available (set DISPLAY, or run under Xvfb: xvfb-run -a " +
                         std::string(program) + ")") {}

}  // namespace brisk
