// The application bundle's Info.plist, generated from the manifest, read back with Foundation.

#include <gtest/gtest.h>

#include "property_list.h"

namespace brisk::testing {
namespace {

TEST(InfoPlist, names_the_application_after_the_manifest_and_asks_for_macos_12_and_retina) {
  const auto entries = propertyListEntries(BRISK_INFO_PLIST);
  // Without this assertion a missing or unreadable file would lead to dereferencing an empty
  // optional in the loop below.
  ASSERT_TRUE(entries) << BRISK_INFO_PLIST << " is not a property list";
  const std::map<std::string, std::string> expected{
      {"CFBundleIdentifier", "dev.brisk.demo"}, {"CFBundleName", "Brisk Demo"},
      {"CFBundleDisplayName", "Brisk Demo"},    {"CFBundleExecutable", "Brisk Demo"},
      {"CFBundlePackageType", "APPL"},          {"CFBundleIconFile", "BriskDemo.icns"},
      {"LSMinimumSystemVersion", "12.0"},       {"NSHighResolutionCapable", "true"},
      {"ATSApplicationFontsPath", "Fonts"},
  };
  // Only the listed keys are checked, so further entries in the bundle's list do not fail the
  // test. The assertion inside stops before `at`, which would throw on a missing key instead of
  // naming it.
  for (const auto& [key, value] : expected) {
    ASSERT_TRUE(entries->contains(key)) << key;
    EXPECT_EQ(entries->at(key), value) << key;
  }
}

}  // namespace
}  // namespace brisk::testing
