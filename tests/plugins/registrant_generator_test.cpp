#include <gmock/gmock.h>

#include "child_process.h"
#include "temporary_directory.h"

namespace brisk::plugins {
namespace {

using ::testing::HasSubstr;

struct Generated {
  int exitCode;
  std::string output;
  std::string source;
};

/// Runs the generator the build uses on `manifest`, written to brisk.json in a scratch directory.
Generated generate(const std::string& manifest) {
  testing::TemporaryDirectory directory;
  testing::writeFile(directory.path() / "brisk.json", manifest);
  const auto source = directory.path() / "plugin_registrant.cpp";
  testing::ChildProcess cmake(
      {BRISK_CMAKE, "-DMANIFEST=" + (directory.path() / "brisk.json").string(), "-DOUTPUT=" + source.string(),
       "-P", BRISK_SOURCE_DIR "/tests/plugins/support/generate_registrant.cmake"},
      testing::CapturedOutput::kStandardOutputAndError);
  Generated generated{0, cmake.readToEnd(), ""};
  generated.exitCode = cmake.exitCode();
  generated.source = testing::readFile(source);
  return generated;
}

TEST(PluginsRegistrantGenerator, one_manifest_edit_reorders_or_removes_plugins) {
  const Generated generated =
      generate(R"({"applicationId": "org.example.app", "plugins": ["preferences", "file_picking"]})");
  ASSERT_EQ(generated.exitCode, 0) << generated.output;
  EXPECT_THAT(generated.source,
              HasSubstr("      {\"preferences\", [] { preferences::registerPlatform(kApplicationId); }},\n"
                        "      {\"file_picking\", [] { file_picking::registerPlatform(kApplicationId); }},\n"
                        "  };"));
  EXPECT_THAT(generated.source, HasSubstr("kApplicationId = \"org.example.app\";"));
  EXPECT_THAT(generated.source, ::testing::Not(HasSubstr("file_opening")));
  EXPECT_THAT(generated.source, HasSubstr("registerAll(entries, \"brisk.json\");"));
}

struct BadManifest {
  std::string name;
  std::string manifest;
  std::string message;
};

// Names the case in test listings, instead of the bytes of the struct.
void PrintTo(const BadManifest& bad, std::ostream* out) {
  *out << bad.name;
}

class PluginsRegistrantGeneratorBadManifest : public ::testing::TestWithParam<BadManifest> {};

TEST_P(PluginsRegistrantGeneratorBadManifest, stops_the_build_with_a_message_naming_the_manifest) {
  const Generated generated = generate(GetParam().manifest);
  EXPECT_NE(generated.exitCode, 0);
  EXPECT_THAT(generated.output, HasSubstr(GetParam().message));
  EXPECT_EQ(generated.source, "");
}

INSTANTIATE_TEST_SUITE_P(
    PluginsRegistrantGenerator, PluginsRegistrantGeneratorBadManifest,
    ::testing::Values(
        BadManifest{"invalid_json", R"({"applicationId": "a.b", "plugins": [)",
                    "brisk.json is not valid JSON"},
        BadManifest{"no_application_id", R"({"plugins": []})", "brisk.json: cannot read applicationId"},
        BadManifest{"application_id_not_reverse_dns", R"({"applicationId": "demo", "plugins": []})",
                    "brisk.json: applicationId \"demo\" is not a reverse-DNS name"},
        BadManifest{"plugins_not_a_list", R"({"applicationId": "a.b", "plugins": "preferences"})",
                    "brisk.json: cannot read the plugins list"},
        BadManifest{"id_not_an_identifier", R"({"applicationId": "a.b", "plugins": ["File-Picking"]})",
                    "brisk.json: plugins[0] is not a package identifier"},
        BadManifest{"unknown_package", R"({"applicationId": "a.b", "plugins": ["preferences", "telemetry"]})",
                    "brisk.json: no plug-in package `telemetry` in plugins/"}),
    [](const ::testing::TestParamInfo<BadManifest>& param) { return param.param.name; });

}  // namespace
}  // namespace brisk::plugins
