#pragma once

#include <string>

namespace brisk {

/// The font family the theme sets text in on this platform: the system font on Apple platforms,
/// elsewhere Roboto when it is installed and the system sans-serif otherwise. The font check runs once
/// per process; a missing Roboto, or a machine with no fonts at all, is reported once on stderr.
const std::string& platformTypeface();

}  // namespace brisk
