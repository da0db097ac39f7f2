#pragma once

#include <string_view>

namespace brisk {

/// True when fontconfig has a font of this family (not just a substitute). Throws std::runtime_error
/// when fontconfig cannot be asked.
bool fontFamilyAvailable(std::string_view family);

}  // namespace brisk
