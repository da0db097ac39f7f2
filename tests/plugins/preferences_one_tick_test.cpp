// Another program's write that lands within the same timestamp tick as this store's last look, and has
// the same size, changes nothing that stat() reports (frozen_file_times.cpp makes every write so). The
// store must still see it, and keep it when it next writes.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "plugins/preferences/json_file_preferences.h"
#include "testing/temporary_directory.h"

namespace brisk::plugins::preferences {
namespace {

TEST(PluginsPreferencesWithinOneTick, a_same_size_rewrite_by_another_program_is_read_and_kept) {
  testing::TemporaryDirectory directory;
  const std::filesystem::path file = directory.path() / "preferences.json";
  JsonFilePreferences preferences(file);
  preferences.setValue("mine", "1");
  ASSERT_EQ(preferences.valueAs<std::string>("mine"), "1");
  ASSERT_EQ(testing::readFile(file), "{\"mine\":\"1\"}\n");

  // Rewritten in place, as an editor or another program would: same inode, same size.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "{\"them\":\"2\"}\n";
  EXPECT_EQ(preferences.valueAs<std::string>("them"), "2") << "the new contents are read";
  EXPECT_EQ(preferences.value("mine"), std::nullopt);

  preferences.setValue("mine", "3");
  EXPECT_EQ(nlohmann::json::parse(testing::readFile(file)),
            nlohmann::json::parse(R"({"them":"2","mine":"3"})"))
      << "the next write keeps what the other program wrote";
}

}  // namespace
}  // namespace brisk::plugins::preferences
