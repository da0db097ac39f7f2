#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>

#include "plugins/preferences/json_file_preferences.h"
#include "testing/temporary_directory.h"

namespace brisk::plugins::preferences {
namespace {

constexpr std::size_t kBlobSize = 256 << 10;
constexpr int kRounds = 16;

/// A value that shows which write it came from and whether it arrived whole.
std::string blob(std::int64_t generation) {
  std::string text = "generation " + std::to_string(generation) + ":";
  text.resize(kBlobSize, static_cast<char>('a' + generation % 26));
  return text;
}

/// Where a writer is: the write of `generation` has reached `step`.
struct Report {
  std::int64_t generation;
  AtomicWriteStep step;
};

/// Writes generation after generation. At each step of each write it reports where it is on `reports`
/// and waits for a byte on `goAhead`, so the test can kill it at exactly that point.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, std::int64_t generation, int reports,
                                   int goAhead) {
  try {
    JsonFilePreferences preferences(file, [&](AtomicWriteStep step) {
      const Report report{generation, step};
      char go = 0;
      if (::write(reports, &report, sizeof report) != sizeof report || ::read(goAhead, &go, 1) != 1) {
        ::_exit(3);
      }
    });
    for (;;) {
      ++generation;
      preferences.setValue("blob", blob(generation));
    }
  } catch (...) {
    ::_exit(2);
  }
}

/// The seed from BRISK_TEST_SEED when set, so that a failing run can be repeated, else a fresh one.
unsigned testSeed() {
  if (const char* text = std::getenv("BRISK_TEST_SEED"))
    return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
  return std::random_device{}();
}

std::vector<std::string> temporaryFiles(const std::filesystem::path& file) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("." + file.filename().string() + ".")) names.push_back(name);
  }
  return names;
}

TEST(PluginsPreferencesCrash,
     a_writer_killed_at_any_step_leaves_the_last_finished_value_or_the_one_it_put_in_place) {
  const unsigned seed = testSeed();
  std::cout << "seed " << seed << " (BRISK_TEST_SEED=" << seed << " repeats this run)\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> finishedWrites(0, 2);
  std::uniform_int_distribution<int> steps(0, static_cast<int>(AtomicWriteStep::replaced));

  testing::TemporaryDirectory directory;
  const auto file = directory.path() / "app" / "preferences.json";
  JsonFilePreferences(file).setValue("blob", blob(0));
  std::int64_t onDisk = 0;

  for (int round = 0; round < kRounds; ++round) {
    const std::int64_t target = onDisk + 1 + finishedWrites(random);
    const auto targetStep = static_cast<AtomicWriteStep>(steps(random));
    SCOPED_TRACE("round " + std::to_string(round) + ": kill in write " + std::to_string(target) +
                 " at step " + std::to_string(static_cast<int>(targetStep)));
    int reports[2];
    int goAhead[2];
    ASSERT_EQ(::pipe(reports), 0);
    ASSERT_EQ(::pipe(goAhead), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) writeUntilKilled(file, onDisk, reports[1], goAhead[0]);
    ::close(reports[1]);
    ::close(goAhead[0]);

    Report report{};
    bool killed = false;
    while (!killed && ::read(reports[0], &report, sizeof report) == sizeof report) {
      if (report.generation == target && report.step == targetStep) {
        ::kill(writer, SIGKILL);
        killed = true;
      } else {
        ASSERT_EQ(::write(goAhead[1], "g", 1), 1);
      }
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
    ::close(reports[0]);
    ::close(goAhead[1]);
    ASSERT_TRUE(killed && WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    const std::int64_t expected = targetStep == AtomicWriteStep::replaced ? target : target - 1;
    nlohmann::json stored;
    ASSERT_NO_THROW(stored = nlohmann::json::parse(testing::readFile(file)));
    EXPECT_EQ(stored.at("blob").get<std::string>(), blob(expected));
    // The writer removed what earlier kills left when it started; this kill leaves its own file.
    EXPECT_EQ(temporaryFiles(file).size(), targetStep == AtomicWriteStep::replaced ? 0u : 1u);
    onDisk = expected;
  }

  // What the kills left behind goes at the next first use.
  JsonFilePreferences reader(file);
  EXPECT_EQ(reader.valueAs<std::string>("blob"), blob(onDisk));
  EXPECT_EQ(temporaryFiles(file), std::vector<std::string>{}) << "temporary files left behind";
}

}  // namespace
}  // namespace brisk::plugins::preferences
