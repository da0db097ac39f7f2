#pragma once

#include <string_view>

namespace brisk::plugins {

/// Writes text and a line end to standard output and flushes, so the line is visible even if the
/// process dies right after.
void print(std::string_view text);

}  // namespace brisk::plugins
