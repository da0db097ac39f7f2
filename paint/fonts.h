#pragma once

#include <string_view>

namespace brisk {

/// True when fontconfig has a font of this family (not just a substitute). Throws std::runtime_error
/// when fontconfig cannot be asked.
bool fontFamilyAvailable(std::string_view family);

/// True when fontconfig has any font at all. Asked once per process; false also when fontconfig cannot
/// be asked. Without fonts, text is laid out as one box per character (see TextLayout).
bool anyFontAvailable();

}  // namespace brisk
