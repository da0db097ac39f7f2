#pragma once

#include <string>

#include "paint/surface.h"

namespace brisk::testing {

/// Largest difference per colour channel that still counts as a match; absorbs float rounding only.
inline constexpr int kGoldenTolerance = 2;

/// Compares `surface` with tests/material/golden/<name>.png. Returns an empty string on a match, otherwise
/// what differs, having written <name>.actual.png and <name>.diff.png (changed pixels in red) into the
/// build directory. With BRISK_UPDATE_GOLDENS=1 in the environment it rewrites the reference instead.
std::string matchesGolden(const Surface& surface, const std::string& name);

}  // namespace brisk::testing
