#pragma once

#include <ostream>

#include "color/color_scheme.h"

namespace brisk::scheme_tool {

/// One JSON object mapping each role name to "#RRGGBB", in role order.
void printJson(std::ostream& out, const color::ColorScheme& scheme);

/// A table of role names and hex colours, with a swatch per row when `truecolor` is set.
void printTable(std::ostream& out, const color::ColorScheme& scheme, bool truecolor);

}  // namespace brisk::scheme_tool
