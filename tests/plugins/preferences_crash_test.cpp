#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "plugins/preferences/json_file_preferences.h"
#include "temporary_directory.h"

namespace brisk::plugins::preferences {
namespace {

constexpr std::size_t kBlobSize = 2 << 20;

/// A value that shows which write it came from and whether it arrived whole.
std::string blob(std::int64_t generation) {
  std::string text = "generation " + std::to_string(generation) + ":";
  text.resize(kBlobSize, static_cast<char>('a' + generation % 26));
  return text;
}

/// Writes generation after generation forever, telling `progress` "begin N" and "end N" around each.
[[noreturn]] void writeForever(const std::filesystem::path& file, std::int64_t generation, int progress) {
  JsonFilePreferences preferences(file);
  for (;;) {
    ++generation;
    const std::string begin = "begin " + std::to_string(generation) + "\n";
    (void)!::write(progress, begin.data(), begin.size());
    preferences.setValue("blob", blob(generation));
    const std::string end = "end " + std::to_string(generation) + "\n";
    (void)!::write(progress, end.data(), end.size());
  }
}

struct Progress {
  std::int64_t lastBegun = 0;
  std::int64_t lastEnded = 0;
};

Progress readProgress(int fd) {
  std::string text;
  char chunk[4096];
  for (ssize_t count; (count = ::read(fd, chunk, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<std::size_t>(count));
  Progress progress;
  std::istringstream lines(text);
  std::string word;
  std::int64_t generation = 0;
  while (lines >> word >> generation)
    (word == "begin" ? progress.lastBegun : progress.lastEnded) = generation;
  return progress;
}

TEST(PluginsPreferencesCrash, a_writer_killed_at_random_points_leaves_either_the_old_or_the_new_value) {
  testing::TemporaryDirectory directory;
  const auto file = directory.path() / "app" / "preferences.json";
  const auto started = std::chrono::steady_clock::now();
  JsonFilePreferences(file).setValue("blob", blob(0));
  const auto oneWrite =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Kills land before, in and between writes, however long one write takes on this machine and build
  // (around 100 ms in a release build, mostly in fsync; far more under the sanitizers).
  std::uniform_int_distribution<std::int64_t> delayUs(oneWrite.count() / 5, oneWrite.count() * 4);

  std::int64_t onDisk = 0;
  for (int round = 0; round < 10; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(pipeEnds[0]);
      try {
        writeForever(file, onDisk, pipeEnds[1]);
      } catch (...) {
        ::_exit(2);
      }
    }
    ::close(pipeEnds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    const Progress progress = readProgress(pipeEnds[0]);
    ::close(pipeEnds[0]);

    nlohmann::json stored;
    ASSERT_NO_THROW(stored = nlohmann::json::parse(testing::readFile(file))) << "round " << round;
    const std::string value = stored.at("blob").get<std::string>();
    std::int64_t generation = -1;
    ASSERT_EQ(std::sscanf(value.c_str(), "generation %ld:", &generation), 1);
    EXPECT_EQ(value, blob(generation)) << "round " << round << ": the value is not whole";
    // The blob on disk is from the last finished write or from the one the kill interrupted.
    const std::int64_t lastFinished = std::max(onDisk, progress.lastEnded);
    EXPECT_TRUE(generation == lastFinished || generation == progress.lastBegun)
        << "round " << round << ": generation " << generation << ", last finished " << lastFinished
        << ", last begun " << progress.lastBegun;
    onDisk = generation;
  }
  EXPECT_GT(onDisk, 0) << "no write finished before a kill; the test exercised nothing";
}

}  // namespace
}  // namespace brisk::plugins::preferences
