/*
 * Runs the registrant generator as a child process and checks its exit code, its messages and the
 * source it writes. The tests either pass manifest text, which is first saved to a temporary file,
 * or name a manifest from the folder of bad examples. Both ways end in one helper that collects
 * the three results before its temporary directory goes away. The table of expected messages and
 * the folder are compared in both directions, so neither can grow without the other.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "testing/child_process.h"
#include "testing/temporary_directory.h"

namespace brisk::plugins {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::filesystem::path kBadManifests = BRISK_SOURCE_DIR "/tests/plugins/bad_manifests";

// The outcome of one run. In the rejected cases below `source` must be empty.
struct Generated {
  int exitCode;
  std::string output;
  std::string source;
};

/// Runs the generator the build uses on `manifest` with the project's plug-in packages.
Generated generate(const std::filesystem::path& manifest) {
  testing::TemporaryDirectory directory;
  // The `generated` directory is not created here, so a successful run has to make it.
  const auto source = directory.path() / "generated" / "plugin_registrant.cpp";
  // Standard error is joined to standard output, so `output` holds everything printed and an empty
  // string means a silent run.
  testing::ChildProcess generator(
      {BRISK_REGISTRANT_GENERATOR, manifest.string(), BRISK_SOURCE_DIR "/plugins", source.string()}, {},
      {.error = testing::Stream::withStandardOutput});
  // Only a safety net: the generator reads one small file.
  const std::optional<int> exitStatus = generator.waitForExit(std::chrono::minutes(2));
  // A run that does not end in time yields -1, which matches neither of the exit codes 0 and 1
  // that the tests expect.
  Generated generated{exitStatus.value_or(-1), generator.standardOutput(), ""};
  // Read here because the directory belongs to this function and does not outlive it.
  generated.source = testing::readFile(source);
  return generated;
}

Generated generateFromText(const std::string& manifest) {
  testing::TemporaryDirectory directory;
  // The name matters: the generated code passes the manifest's file name to registerAll, and a
  // test looks for "brisk.json" there.
  testing::writeFile(directory.path() / "brisk.json", manifest);
  return generate(directory.path() / "brisk.json");
}

TEST(PluginsRegistrantGenerator, one_manifest_edit_reorders_or_removes_plugins) {
  // Both packages exist in the project, but they are listed here with preferences first, so the
  // output order can only come from the manifest.
  const Generated generated =
      generateFromText(R"({"applicationId": "org.example.app", "plugins": ["preferences", "file_picking"]})");
  ASSERT_EQ(generated.exitCode, 0) << generated.output;
  EXPECT_EQ(generated.output, "");
  EXPECT_THAT(generated.source, HasSubstr("#include \"plugins/preferences/register_platform.h\"\n"
                                          "#include \"plugins/file_picking/register_platform.h\"\n"));
  // Matching the closing brace right after the second entry proves that no third one follows.
  EXPECT_THAT(generated.source,
              HasSubstr("      {\"preferences\", [] { preferences::registerPlatform(kApplicationId); }},\n"
                        "      {\"file_picking\", [] { file_picking::registerPlatform(kApplicationId); }},\n"
                        "  };"));
  EXPECT_THAT(generated.source, HasSubstr("kApplicationId = \"org.example.app\";"));
  // The file_opening package is present in the plug-in folder, but being present is not enough to
  // be included.
  EXPECT_THAT(generated.source, ::testing::Not(HasSubstr("file_opening")));
  EXPECT_THAT(generated.source, HasSubstr("registerAll(entries, \"brisk.json\");"));
}

TEST(PluginsRegistrantGenerator,
     an_empty_list_registers_nothing_and_ids_may_use_digits_hyphens_and_underscores) {
  const Generated generated =
      generateFromText(R"({"plugins": [], "applicationId": "io.github.user_1.my-app2"})");
  ASSERT_EQ(generated.exitCode, 0) << generated.output;
  EXPECT_THAT(generated.source, HasSubstr("kApplicationId = \"io.github.user_1.my-app2\";"));
  // The brace closes directly after the opening line, so the list has no entries.
  EXPECT_THAT(generated.source, HasSubstr("entries{\n  };"));
}

/// Each file of the folder, with where its message must point and what it must say.
const std::map<std::string, std::pair<std::string, std::string>> kBadManifestMessages{
    {"application_id_a_number.json",
     {"applicationId", "must be a string such as \"dev.brisk.demo\", not number"}},
    {"application_id_digits.json", {"applicationId", "\"10.25\" is not a reverse-DNS name"}},
    {"application_id_one_part.json", {"applicationId", "\"demo\" is not a reverse-DNS name"}},
    {"application_id_empty_part.json", {"applicationId", "\"dev..demo\" is not a reverse-DNS name"}},
    {"application_id_with_quote_and_escape.json",
     {"applicationId", R"("dev.brisk\"; x\u001b[2J" is not a reverse-DNS name)"}},
    {"application_id_missing.json", {"applicationId", "missing"}},
    {"field_given_twice.json", {"\"applicationId\"", "given twice"}},
    {"unknown_field.json", {"\"plugin\"", "unknown field"}},
    {"not_an_object.json", {"top level", "must be an object with applicationId and plugins, not array"}},
    {"plugins_an_object.json", {"plugins", "must be a list of package identifiers, not object"}},
    {"plugins_missing.json", {"plugins", "missing"}},
    {"plugin_listed_twice.json", {"plugins[2]", "\"preferences\" is listed twice (also plugins[0])"}},
    {"plugin_not_a_string.json", {"plugins[1]", "must be a package identifier, not number"}},
    {"plugin_not_an_identifier.json", {"plugins[0]", "\"File-Picking\" is not a package identifier"}},
    {"plugin_without_package.json", {"plugins[1]", "no plug-in package \"telemetry\" in "}},
    {"line_comment.json", {"line 2, column 3", "not valid JSON"}},
    {"trailing_comma_in_list.json", {"line 3, column 29", "not valid JSON"}},
    {"trailing_comma_in_object.json", {"line 4, column 1", "not valid JSON"}},
    {"trailing_garbage.json", {"line 1, column 65", "not valid JSON"}},
    {"second_document.json", {"line 2, column 1", "not valid JSON"}},
    {"truncated.json", {"line 1, column 49", "not valid JSON"}},
    {"empty.json", {"line 1, column 1", "not valid JSON"}},
    {"invalid_utf8.json", {"line 1, column 31", "not valid JSON"}},
};

TEST(PluginsRegistrantGenerator,
     every_bad_manifest_stops_the_build_with_one_line_naming_the_file_and_the_field) {
  // Starts with every file name in the folder; the loop crosses off those that have an expected
  // message.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kBadManifests)) {
    files.insert(entry.path().filename().string());
  }
  for (const auto& [name, expected] : kBadManifestMessages) {
    // erase returns the number of names removed, so 0 reveals a table row without a file.
    EXPECT_EQ(files.erase(name), 1u) << name << " has an expected message but no file";
    const auto file = kBadManifests / name;
    const Generated generated = generate(file);
    const auto& [where, what] = expected;
    EXPECT_EQ(generated.exitCode, 1) << name;
    EXPECT_THAT(generated.output, StartsWith(file.string() + ": " + where + ": ")) << name;
    EXPECT_THAT(generated.output, HasSubstr(what)) << name;
    // One newline in total means one line, even for a manifest that is wrong in a way the parser
    // could describe at length.
    EXPECT_EQ(std::count(generated.output.begin(), generated.output.end(), '\n'), 1) << generated.output;
    EXPECT_EQ(generated.output.find('\x1b'), std::string::npos) << name;
    EXPECT_EQ(generated.source, "") << name;
  }
  // The message is evaluated only when the check fails, and then the set has a first element to
  // dereference.
  EXPECT_TRUE(files.empty()) << "no expected message for " << *files.begin();
}

TEST(PluginsRegistrantGenerator, a_missing_manifest_is_named) {
  const Generated generated = generate(kBadManifests / "no such manifest.json");
  EXPECT_EQ(generated.exitCode, 1);
  EXPECT_THAT(generated.output, StartsWith((kBadManifests / "no such manifest.json").string() + ": "));
}

}  // namespace
}  // namespace brisk::plugins
