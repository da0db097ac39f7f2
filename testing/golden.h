#pragma once

#include <filesystem>
#include <string>

namespace brisk {
class Surface;
}  // namespace brisk

namespace brisk::testing {

/// Largest difference per colour channel that still counts as a match; absorbs float rounding only.
inline constexpr int kGoldenTolerance = 2;

/// Compares `surface` with the PNG `reference`. Returns an empty string on a match. Otherwise returns
/// what differs, having written <name>.actual.png and <name>.diff.png (changed pixels in red) into
/// `outputDirectory`. With BRISK_UPDATE_GOLDENS=1 in the environment a missing or differing reference is
/// rewritten from `surface`, and the mismatch is still returned: the switch never turns a run green, the
/// next run shows whether the new reference holds. The bottom `ignoredRows` rows (device pixels) are left
/// out of the comparison, for a cursor that something outside the program draws there.
std::string matchesGolden(const Surface& surface, const std::filesystem::path& reference,
                          const std::filesystem::path& outputDirectory, int ignoredRows = 0);

/// How many pixels of two surfaces of one size differ at all.
int differingPixels(const Surface& a, const Surface& b);

}  // namespace brisk::testing
