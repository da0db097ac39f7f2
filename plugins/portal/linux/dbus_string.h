#pragma once

#include <string_view>

namespace brisk::plugins::portal {

/// Throws std::invalid_argument("<what> is not valid UTF-8") unless `text` is valid UTF-8 without
/// NUL bytes, as D-Bus strings must be.
void requireDbusString(std::string_view text, std::string_view what);

}  // namespace brisk::plugins::portal
