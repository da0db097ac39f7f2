/*
 * Runs one table of texts through parseDecimal twice, under the C locale and under a German one,
 * to show that the result does not depend on the locale.
 */
#include "core/decimal_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <string>

namespace brisk {
namespace {

struct Case {
  const char* text;
  std::optional<double> value;
};

// An empty optional means the text is refused as a whole. strtod would skip the space in " 96" and
// accept "0x10", "inf" and "nan"; 1e400 is beyond the largest double, about 1.8e308.
constexpr Case kCases[] = {
    {"96", 96.0},
    {"-1.5", -1.5},
    {"+2", 2.0},
    {"2.5e3", 2500.0},
    {".5", 0.5},
    {"1e300", 1e300},
    {"", std::nullopt},
    {" 96", std::nullopt},
    {"96 ", std::nullopt},
    {"96dpi", std::nullopt},
    {"1,5", std::nullopt},
    {"0x10", std::nullopt},
    {"1e400", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"-", std::nullopt},
};

void expectEveryCase(const std::string& where) {
  for (const Case& c : kCases) EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << "\" " << where;
}

TEST(DecimalNumber, reads_c_notation_whole_and_refuses_everything_else) {
  expectEveryCase("in the C locale");
}

// The host adopts the user's locale, where a German one writes "1,5"; numbers from settings keep '.'.
TEST(DecimalNumber, reads_the_same_under_a_locale_whose_decimal_point_is_a_comma) {
  // Copied into a string because a later setlocale call may overwrite the text it points to.
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup generates de_DE.UTF-8";
  const std::locale savedCxx = std::locale::global(std::locale("de_DE.UTF-8"));
  expectEveryCase("under de_DE.UTF-8");
  // Setting a named C++ locale also sets the C locale, so the C locale is restored last.
  std::locale::global(savedCxx);
  std::setlocale(LC_ALL, savedC.c_str());
}

}  // namespace
}  // namespace brisk
