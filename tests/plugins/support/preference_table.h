/*
 * Supplies named preference values for round-trip tests, each under its own key, so that a whole
 * table can be stored and compared.
 */
#pragma once

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "plugins/preferences/preferences.h"

namespace brisk::testing {

/// One value of every type and its edges, for round trips through a store.
inline std::vector<std::pair<std::string, plugins::preferences::PreferenceValue>> preferenceTable() {
  using namespace std::string_literals;
  // 3.0 is a double that can print like an integer, and 5e-324 is the smallest positive double.
  // The s suffix keeps text entries std::string.
  return {
      {"flag on", true},
      {"flag off", false},
      {"smallest", std::numeric_limits<std::int64_t>::min()},
      {"largest", std::numeric_limits<std::int64_t>::max()},
      {"zero", std::int64_t{0}},
      {"whole-looking double", 3.0},
      {"tenth", 0.1},
      {"tiny", 5e-324},
      {"empty", ""s},
      {"text", "line\nbreak \"quoted\" \\ \t tab ✓"s},
      {"no items", std::vector<std::string>{}},
      {"items", std::vector<std::string>{"a", "", "ü"}},
      {"ключ ✓", "non-ASCII key"s},
  };
}

}  // namespace brisk::testing
