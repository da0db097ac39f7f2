#pragma once

#include <string>

#include "core/color.h"

namespace brisk {

/// How a run of text looks. Sizes are logical pixels.
struct TextStyle {
  std::string family = "sans-serif";
  double size = 14;
  /// Height of each line; 0 keeps the font's own.
  double lineHeight = 0;
  double letterSpacing = 0;
  /// CSS weight, 100–900; 400 is regular.
  int weight = 400;
  Color color{0xFF000000};

  bool operator==(const TextStyle&) const = default;
};

}  // namespace brisk
