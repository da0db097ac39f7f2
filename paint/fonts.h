#pragma once

#include <string_view>

namespace brisk {

/// True when the font map that draws text has a font of this family (not just a substitute), matched
/// without regard to case. Throws std::runtime_error when the font map cannot be made.
bool fontFamilyAvailable(std::string_view family);

/// True when the font map that draws text has any font at all. Asked once per process; false also when
/// the font map cannot be made. Without fonts, text is laid out as one box per character (see TextLayout).
bool anyFontAvailable();

}  // namespace brisk
