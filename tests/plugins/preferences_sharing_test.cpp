/*
 * Checks that several stores on one preferences file, in one process or in two, keep each other's
 * changes. The first test interleaves two stores so that each holds older contents when it writes.
 * The second forks two writers that first alternate strictly, passing a token through pipes, and
 * then write freely at the same time. The parent waits for both and then checks the file key by
 * key.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "plugins/preferences/json_file_preferences.h"
#include "testing/temporary_directory.h"

namespace brisk::plugins::preferences {
namespace {

class PluginsPreferencesSharing : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return _directory.path() / "app" / "preferences.json"; }

  // Parses the file directly, so the result does not depend on what a store holds in memory.
  nlohmann::json onDisk() const { return nlohmann::json::parse(testing::readFile(file())); }

 private:
  testing::TemporaryDirectory _directory;
};

TEST_F(PluginsPreferencesSharing,
       a_store_that_loaded_earlier_keeps_keys_written_since_and_removed_ones_stay_removed) {
  JsonFilePreferences early(file());
  JsonFilePreferences late(file());
  early.setValue("early", 1);
  early.setValue("doomed", 0);
  // This read makes late load the file while "doomed" is still in it.
  EXPECT_EQ(late.valueAs<std::int64_t>("doomed"), 0);

  late.setValue("late", 2);
  late.remove("doomed");
  // Early last wrote before "late" was added and "doomed" removed. Saving its old contents whole
  // would undo both changes.
  early.setValue("early", 3);
  EXPECT_EQ(onDisk(), nlohmann::json::parse(R"({"early": 3, "late": 2})"));
  EXPECT_EQ(early.valueAs<std::int64_t>("late"), 2) << "a read sees what another store wrote";
  EXPECT_EQ(early.value("doomed"), std::nullopt);

  late.setValue("early", 4);
  EXPECT_EQ(early.valueAs<std::int64_t>("early"), 4) << "the same key written twice: the last writer wins";
}

/// Each process writes kTurns keys taking turns with the other (so each writes after the other has),
/// the last turn of "b" removing the first key of "a", then kFree keys and a shared one both at once.
constexpr int kTurns = 50;
constexpr int kFree = 100;

// Runs in a forked child and leaves through _exit, so the parent's cleanup, such as deleting the
// temporary directory, does not run here. Status 3 means a pipe failed and 2 that the store threw.
[[noreturn]] void writeKeys(const std::filesystem::path& file, const std::string& name, int myTurn,
                            int theirTurn, bool waitsForLastTurn) {
  try {
    JsonFilePreferences preferences(file);
    char token = 0;
    for (int index = 0; index < kTurns; ++index) {
      if (::read(myTurn, &token, 1) != 1) ::_exit(3);
      preferences.setValue(name + "-turn-" + std::to_string(index), std::int64_t{index});
      if (name == "b" && index == kTurns - 1) preferences.remove("a-turn-0");
      if (::write(theirTurn, &token, 1) != 1) ::_exit(3);
    }
    // "a" receives 51 tokens: the parent's first and 50 from "b". Waiting for the last one puts
    // its free writes after the removal of "a-turn-0", so they would bring the key back if "a"
    // saved stale contents.
    if (waitsForLastTurn && ::read(myTurn, &token, 1) != 1) ::_exit(3);
    for (int index = 0; index < kFree; ++index) {
      preferences.setValue(name + "-free-" + std::to_string(index), std::int64_t{index});
      // Happens at 0, 10 and so on up to 90, ten times in each process, so both compete for the
      // same key.
      if (index % 10 == 0) preferences.setValue("shared", name);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "writer %s: %s\n", name.c_str(), error.what());
    ::_exit(2);
  }
  ::_exit(0);
}

TEST_F(PluginsPreferencesSharing, two_processes_writing_at_once_lose_none_of_each_others_keys) {
  int toA[2];
  int toB[2];
  ASSERT_EQ(::pipe(toA), 0);
  ASSERT_EQ(::pipe(toB), 0);
  const pid_t a = ::fork();
  if (a == 0) writeKeys(file(), "a", toA[0], toB[1], /*waitsForLastTurn=*/true);
  ASSERT_GT(a, 0);
  const pid_t b = ::fork();
  if (b == 0) writeKeys(file(), "b", toB[0], toA[1], /*waitsForLastTurn=*/false);
  ASSERT_GT(b, 0);
  const char first = 'a';
  // Both writers block on their first read until this token lets "a" begin.
  ASSERT_EQ(::write(toA[1], &first, 1), 1);
  for (const pid_t writer : {a, b}) {
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
  }
  for (int fd : {toA[0], toA[1], toB[0], toB[1]}) ::close(fd);

  const nlohmann::json stored = onDisk();
  for (const std::string name : {"a", "b"}) {
    for (int index = 0; index < kTurns; ++index) {
      const std::string key = name + "-turn-" + std::to_string(index);
      if (key == "a-turn-0") {
        EXPECT_FALSE(stored.contains(key)) << "removed by b, and a wrote after that";
      } else {
        // A missing key reads as -1, which no index equals.
        EXPECT_EQ(stored.value(key, -1), index) << key;
      }
    }
    for (int index = 0; index < kFree; ++index) {
      const std::string key = name + "-free-" + std::to_string(index);
      EXPECT_EQ(stored.value(key, -1), index) << key;
    }
  }
  EXPECT_TRUE(stored.value("shared", "") == "a" || stored.value("shared", "") == "b");
  // 2 * 50 - 1 turn keys, 2 * 100 free keys and the shared one make 300, so a stray extra key
  // fails the test too.
  EXPECT_EQ(stored.size(), 2u * kTurns - 1 + 2 * kFree + 1);
}

}  // namespace
}  // namespace brisk::plugins::preferences
