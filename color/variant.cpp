/*
 * Translates between variants and their names by scanning one table in both directions, so the two
 * lookups cannot disagree.
 */
#include "color/variant.h"

#include <array>
#include <utility>

namespace brisk::color {
namespace {

// A new variant needs a row here as well as a larger size; a size raised without a row would add
// an empty name for tonalSpot.
constexpr std::array<std::pair<Variant, std::string_view>, 9> kNames = {{
    {Variant::tonalSpot, "tonal-spot"},
    {Variant::neutral, "neutral"},
    {Variant::vibrant, "vibrant"},
    {Variant::expressive, "expressive"},
    {Variant::fidelity, "fidelity"},
    {Variant::content, "content"},
    {Variant::monochrome, "monochrome"},
    {Variant::rainbow, "rainbow"},
    {Variant::fruitSalad, "fruit-salad"},
}};

}  // namespace

std::optional<Variant> variantFromName(std::string_view name) {
  for (const auto& [variant, variantName] : kNames) {
    if (variantName == name) return variant;
  }
  return std::nullopt;
}

std::string_view nameOf(Variant variant) {
  for (const auto& [candidate, name] : kNames) {
    if (candidate == variant) return name;
  }
  // A value without a row gives an empty view.
  return {};
}

}  // namespace brisk::color
