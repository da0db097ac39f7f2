#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "plugins/preferences/json_file_preferences.h"
#include "temporary_directory.h"

namespace brisk::plugins::preferences {
namespace {

using namespace std::string_literals;

class PluginsPreferences : public ::testing::Test {
 protected:
  std::filesystem::path file() const {
    return _directory.path() / "config" / "dev.brisk.test" / "preferences.json";
  }

  std::vector<std::filesystem::path> corruptCopies() const {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(file().parent_path())) {
      if (entry.path().filename().string().starts_with("preferences.json.corrupt-"))
        copies.push_back(entry.path());
    }
    return copies;
  }

  void writeExisting(const std::string& contents) {
    std::filesystem::create_directories(file().parent_path());
    testing::writeFile(file(), contents);
  }

 private:
  testing::TemporaryDirectory _directory;
};

TEST_F(PluginsPreferences, every_value_type_survives_a_round_trip_through_the_file) {
  const std::vector<std::pair<std::string, PreferenceValue>> values{
      {"flag", true},
      {"smallest", std::numeric_limits<std::int64_t>::min()},
      {"largest", std::numeric_limits<std::int64_t>::max()},
      {"whole-looking double", 3.0},
      {"tenth", 0.1},
      {"tiny", 5e-324},
      {"empty", ""s},
      {"text", "line\nbreak \"quoted\" \\ \t tab ✓"s},
      {"no items", std::vector<std::string>{}},
      {"items", std::vector<std::string>{"a", "", "ü"}},
  };
  {
    JsonFilePreferences writer(file());
    for (const auto& [key, value] : values) writer.setValue(key, value);
  }
  JsonFilePreferences reader(file());
  for (const auto& [key, value] : values) EXPECT_EQ(reader.value(key), value) << key;
  EXPECT_EQ(reader.value("absent"), std::nullopt);
}

TEST_F(PluginsPreferences, plain_literals_are_stored_as_integers_and_strings) {
  JsonFilePreferences preferences(file());
  preferences.setValue("count", 5);
  preferences.setValue("name", "brisk");
  EXPECT_EQ(preferences.valueAs<std::int64_t>("count"), 5);
  EXPECT_EQ(preferences.valueAs<std::string>("name"), "brisk");
  EXPECT_EQ(preferences.valueAs<bool>("count"), std::nullopt) << "a value of another type reads as absent";
  EXPECT_EQ(preferences.valueAs<double>("count"), std::nullopt);
}

TEST_F(PluginsPreferences, the_file_is_private_to_the_user_and_its_new_directories_too) {
  JsonFilePreferences preferences(file());
  preferences.setValue("k", true);
  struct stat status {};
  ASSERT_EQ(::stat(file().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  for (const auto& directory : {file().parent_path(), file().parent_path().parent_path()}) {
    ASSERT_EQ(::stat(directory.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u) << directory;
  }
}

TEST_F(PluginsPreferences, removing_a_key_persists_and_removing_an_absent_key_writes_nothing) {
  {
    JsonFilePreferences preferences(file());
    preferences.remove("never set");
    EXPECT_FALSE(std::filesystem::exists(file()));
    preferences.setValue("a", 1);
    preferences.setValue("b", 2);
    preferences.remove("a");
  }
  JsonFilePreferences reader(file());
  EXPECT_EQ(reader.value("a"), std::nullopt);
  EXPECT_EQ(reader.value("b"), PreferenceValue(std::int64_t{2}));
}

TEST_F(PluginsPreferences, keys_with_nul_bytes_and_unicode_are_distinct_and_survive_the_file) {
  const std::vector<std::string> keys{"a", "a\0b"s, "\0"s, "ключ 🔑", "{\"}", ""};
  {
    JsonFilePreferences writer(file());
    for (std::size_t index = 0; index < keys.size(); ++index) {
      writer.setValue(keys[index], static_cast<std::int64_t>(index));
    }
  }
  EXPECT_TRUE(nlohmann::json::accept(testing::readFile(file())));
  JsonFilePreferences reader(file());
  for (std::size_t index = 0; index < keys.size(); ++index) {
    EXPECT_EQ(reader.valueAs<std::int64_t>(keys[index]), static_cast<std::int64_t>(index)) << index;
  }
}

TEST_F(PluginsPreferences, invalid_utf8_and_non_finite_numbers_are_rejected_and_the_file_is_left_as_it_was) {
  JsonFilePreferences preferences(file());
  preferences.setValue("kept", "yes");
  const std::string before = testing::readFile(file());

  const std::vector<std::pair<std::string, PreferenceValue>> rejected{
      {"\xff", true},
      {"a\xc3(", true},
      {"good key", "bad \xc3("s},
      {"good key", std::vector<std::string>{"fine", "\xed\xa0\x80"}},
      {"good key", std::nan("")},
      {"good key", -std::numeric_limits<double>::infinity()},
  };
  for (const auto& [key, value] : rejected) {
    EXPECT_THROW(preferences.setValue(key, value), std::invalid_argument) << key;
  }
  EXPECT_THROW(preferences.value("\xfe"), std::invalid_argument);
  EXPECT_EQ(testing::readFile(file()), before);
  EXPECT_EQ(preferences.valueAs<std::string>("kept"), "yes");
}

TEST_F(PluginsPreferences, entries_of_other_json_types_are_kept_when_the_store_writes) {
  writeExisting(
      R"({"nested": {"a": [1, 2]}, "nothing": null, "huge": 18446744073709551615, "mixed": ["a", 1]})");
  JsonFilePreferences preferences(file());
  EXPECT_EQ(preferences.value("nested"), std::nullopt);
  EXPECT_EQ(preferences.value("huge"), std::nullopt);
  EXPECT_EQ(preferences.value("mixed"), std::nullopt);
  preferences.setValue("new", true);

  const auto written = nlohmann::json::parse(testing::readFile(file()));
  EXPECT_EQ(written.at("nested"), nlohmann::json::parse(R"({"a": [1, 2]})"));
  EXPECT_TRUE(written.at("nothing").is_null());
  EXPECT_EQ(written.at("huge").get<std::uint64_t>(), 18446744073709551615u);
  EXPECT_EQ(written.at("new"), true);
}

class PluginsPreferencesCorruptFile : public PluginsPreferences,
                                      public ::testing::WithParamInterface<std::string> {};

TEST_P(PluginsPreferencesCorruptFile, is_reported_on_first_use_in_one_line_naming_it_and_kept_aside) {
  writeExisting(GetParam());
  JsonFilePreferences preferences(file());
  EXPECT_EQ(testing::readFile(file()), GetParam()) << "nothing is read before first use";

  try {
    (void)preferences.value("anything");
    FAIL() << "a corrupt file must be reported";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(file().string()), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  const auto copies = corruptCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(testing::readFile(copies.front()), GetParam());

  preferences.setValue("fresh", true);
  EXPECT_EQ(preferences.valueAs<bool>("fresh"), true);
  EXPECT_EQ(testing::readFile(copies.front()), GetParam()) << "the corrupt copy is never overwritten";
}

INSTANTIATE_TEST_SUITE_P(PluginsPreferences, PluginsPreferencesCorruptFile,
                         ::testing::Values(R"({"a": tru)", "", "[1, 2]", "\"just a string\"",
                                           "{\"k\": \"\xff\"}", "{\"a\": 1} trailing"));

}  // namespace
}  // namespace brisk::plugins::preferences
