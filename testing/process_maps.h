#pragma once

#include <sys/types.h>

#include <string_view>

namespace brisk::testing {

/// Whether process `pid` has a file mapped whose path contains `part` (such as "/libSDL2"), as
/// /proc/PID/maps lists it: a library it loaded. False when the process is gone.
bool mapsFile(pid_t pid, std::string_view part);

}  // namespace brisk::testing
