#include "host/locale.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace brisk {
namespace {

TEST(LocaleFromPosix, ConvertsPosixNamesToBcp47Tags) {
  struct Case {
    const char* posix;
    const char* tag;
  };
  for (const Case& c : {
           Case{"de_DE.UTF-8", "de-DE"},
           Case{"en_GB", "en-GB"},
           Case{"fr", "fr"},
           Case{"pt_BR.utf8@euro", "pt-BR"},
           Case{"sr_RS@latin", "sr-Latn-RS"},
           Case{"uz_UZ.UTF-8@cyrillic", "uz-Cyrl-UZ"},
           Case{"es_419.UTF-8", "es-419"},
           Case{"FIL_ph", "fil-PH"},
           Case{"C", "en-US"},
           Case{"C.UTF-8", "en-US"},
           Case{"POSIX", "en-US"},
           Case{"", "en-US"},
       }) {
    EXPECT_EQ(localeTagFromPosix(c.posix), c.tag) << c.posix;
  }
}

TEST(LocaleFromPosix, RejectsWhatIsNotALocaleName) {
  for (const char* bad : {"x", "german", "de_Germany", "de-DE", "de_D1", "12_DE", "_DE.UTF-8"}) {
    EXPECT_EQ(localeTagFromPosix(bad), std::nullopt) << bad;
  }
}

class LocaleFromEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) unsetenv(name);
  }
  void TearDown() override { SetUp(); }
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
};

TEST_F(LocaleFromEnvironment, TakesTheFirstNonEmptyOfLcAllLcMessagesAndLang) {
  EXPECT_EQ(localeFromEnvironment(), "en-US");
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(localeFromEnvironment(), "de-DE");
  setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
  EXPECT_EQ(localeFromEnvironment(), "fr-FR");
  setenv("LC_ALL", "", 1);
  EXPECT_EQ(localeFromEnvironment(), "fr-FR") << "an empty variable is skipped";
  setenv("LC_ALL", "it_IT", 1);
  EXPECT_EQ(localeFromEnvironment(), "it-IT");
}

TEST_F(LocaleFromEnvironment, ReportsAMalformedValueInOneLineAndFallsBackToEnglish) {
  setenv("LANG", "not a locale", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(localeFromEnvironment(), "en-US");
  const std::string error = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("LANG=\"not a locale\""), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
}

}  // namespace
}  // namespace brisk
