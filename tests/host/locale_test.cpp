#include "host/locale.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <map>
#include <optional>
#include <string>

#include "core/decimal_number.h"

namespace brisk {
namespace {

// A UTF-8 locale every machine the tests run on has: macOS has C.UTF-8 only from version 15, Debian
// always has it, and en_US.UTF-8 only when generated.
#ifdef __APPLE__
constexpr const char* kUtf8Locale = "en_US.UTF-8";
#else
constexpr const char* kUtf8Locale = "C.UTF-8";
#endif

constexpr const char* kVariables[] = {"LC_ALL",     "LC_CTYPE",    "LC_NUMERIC",  "LC_TIME",
                                      "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES", "LANG"};

/// Starts each case with none of the locale variables set and the C locale, and puts both back after.
class AdoptUserLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      // Copies the text, since the pointer from getenv does not outlive the unsetenv in reset(). A
      // variable that is set but empty is saved too, and comes back as empty rather than unset.
      if (const char* value = getenv(name)) _saved[name] = value;
    }
    reset();
  }
  void TearDown() override {
    reset();
    for (const auto& [name, value] : _saved) setenv(name.c_str(), value.c_str(), 1);
  }

  static void reset() {
    for (const char* name : kVariables) unsetenv(name);
    std::setlocale(LC_ALL, "C");
  }

  /// Adopts the locale the environment names; returns what the process then uses for `category` and
  /// what went to stderr.
  static std::pair<std::string, std::string> adopt(int category = LC_ALL) {
    ::testing::internal::CaptureStderr();
    adoptUserLocale();
    const std::string error = ::testing::internal::GetCapturedStderr();
    // A null locale only queries the current one. The result is copied into a string because a
    // later setlocale may overwrite it.
    return {std::setlocale(category, nullptr), error};
  }

 private:
  std::map<std::string, std::string> _saved;
};

TEST_F(AdoptUserLocale, takes_the_locale_the_environment_names_as_the_c_library_does) {
  struct Case {
    std::map<std::string, std::string> environment;
    int category;
    const char* locale;
  };
  for (const Case& c : {
           Case{{}, LC_ALL, "C"},
           Case{{{"LANG", "de_DE.UTF-8"}}, LC_ALL, "de_DE.UTF-8"},
           Case{{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "C"}}, LC_MESSAGES, "de_DE.UTF-8"},
           Case{{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "C"}}, LC_MESSAGES, "C"},
           Case{{{"LANG", kUtf8Locale}, {"LC_NUMERIC", "de_DE.UTF-8"}}, LC_NUMERIC, "de_DE.UTF-8"},
       }) {
    std::string described;
    for (const auto& [name, value] : c.environment) {
      setenv(name.c_str(), value.c_str(), 1);
      described += name + "=" + value + " ";
    }
    const auto [locale, error] = adopt(c.category);
    EXPECT_EQ(locale, c.locale) << described << "(is de_DE.UTF-8 installed? scripts/setup generates it)";
    EXPECT_EQ(error, "") << described;
    reset();
  }
}

// One missing locale makes the whole adoption fail: in the last case LANG is installed, yet every
// category stays at C. The message must name the variable that took effect, so LC_ALL is blamed in
// the second case although LANG is valid.
TEST_F(AdoptUserLocale, names_a_locale_that_is_not_installed_in_one_line_and_keeps_the_c_locale) {
  struct Case {
    std::map<std::string, std::string> environment;
    const char* named;
  };
  for (const Case& c : {
           Case{{{"LANG", "zz_ZZ.UTF-8"}}, "LANG=zz_ZZ.UTF-8"},
           Case{{{"LC_ALL", "zz_ZZ.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "LC_ALL=zz_ZZ.UTF-8"},
           Case{{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "zz_ZZ"}}, "LC_MESSAGES=zz_ZZ"},
       }) {
    for (const auto& [name, value] : c.environment) setenv(name.c_str(), value.c_str(), 1);
    const auto [locale, error] = adopt();
    EXPECT_EQ(locale, "C") << c.named;
    EXPECT_EQ(error, std::string("brisk: ") + c.named +
                         " names a locale that is not installed; using the C locale\n");
    reset();
  }
}

// Numbers the host reads from the desktop keep their decimal point whatever the user's locale writes.
TEST_F(AdoptUserLocale, a_german_locale_leaves_the_numbers_the_host_reads_alone) {
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  const auto [locale, error] = adopt(LC_NUMERIC);
  ASSERT_EQ(locale, "de_DE.UTF-8") << "scripts/setup generates de_DE.UTF-8";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(parseDecimal("120.5"), 120.5);
  EXPECT_EQ(parseDecimal("120,5"), std::nullopt);
}

}  // namespace
}  // namespace brisk
