#pragma once

#include <optional>
#include <string_view>

namespace brisk::color {

/// How a seed is spread over the scheme's palettes.
enum class Variant {
  tonalSpot,
  neutral,
  vibrant,
  expressive,
  fidelity,
  content,
  monochrome,
  rainbow,
  fruitSalad
};

/// The variant named in lower case with hyphens, e.g. "tonal-spot" or "fruit-salad"; nullopt otherwise.
std::optional<Variant> variantFromName(std::string_view name);

/// The lower-case, hyphenated name of a variant.
std::string_view nameOf(Variant variant);

}  // namespace brisk::color
