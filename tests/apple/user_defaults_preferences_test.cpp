/*
 * Checks that preferences kept in the user defaults survive being written, read back, shared and
 * refused. Most tests work on the fixture's own domain, which a second UserDefaultsPreferences or
 * the probe program then reads or changes. The probe runs as a separate process, and its exit code
 * and standard output come back through a pipe. Entry counts taken from the domain itself show
 * lost or stray keys that reading known keys would not.
 */
#include "plugins/preferences/apple/user_defaults_preferences.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "defaults_domain.h"
#include "defaults_home.h"
#include "tests/plugins/support/preference_table.h"

extern char** environ;

namespace brisk::plugins::preferences {
namespace {

using namespace std::string_literals;

// An exit code of -1 means the probe did not exit by itself, for example because a signal ended
// it. The output holds standard output only, since standard error is not redirected.
struct ProbeResult {
  int exitCode = -1;
  std::string output;
};

/// The probe program, running on a domain.
class Probe {
 public:
  /// Starts the probe on `domain` with `arguments` and extra environment entries.
  Probe(const std::string& domain, const std::vector<std::string>& arguments,
        const std::vector<std::string>& extraEnvironment = {}) {
    std::vector<std::string> argv{BRISK_USER_DEFAULTS_PROBE, domain};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The pointers go into the strings of argv, so they are taken only once that vector has
    // stopped growing; the environment below follows the same order.
    std::vector<char*> argvPointers;
    for (std::string& argument : argv) argvPointers.push_back(argument.data());
    argvPointers.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    // Compares names up to and including '=', so that an extra "HOME=/x" replaces "HOME=/y" but
    // leaves "HOMEPAGE=z" alone. An extra entry must contain '=': otherwise npos + 1 wraps to 0
    // and the empty prefix matches every inherited entry.
    const auto overridden = [&](std::string_view entry) {
      for (const std::string& extra : extraEnvironment)
        if (entry.starts_with(extra.substr(0, extra.find('=') + 1))) return true;
      return false;
    };
    for (char** entry = environ; *entry != nullptr; ++entry)
      if (!overridden(*entry)) environment.emplace_back(*entry);
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment) environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    int output[2];
    if (::pipe(output) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const int spawned = posix_spawn(&_pid, argvPointers[0], &actions, nullptr, argvPointers.data(),
                                    environmentPointers.data());
    // The parent has to close its write end, or the read loop in finish() would wait forever for
    // an end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    // posix_spawn returns its error instead of setting errno. The destructor does not run when a
    // constructor throws, so the read end is closed here.
    if (spawned != 0) {
      ::close(output[0]);
      throw std::runtime_error("cannot start the probe");
    }
    _output = output[0];
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  // Covers a test that leaves before calling finish(): the child is still waited for, which blocks
  // until it ends. After finish() the descriptor is -1 and nothing is closed twice.
  ~Probe() {
    if (_output >= 0) finish();
  }

  /// Reads what the probe prints until it ends, and waits for it.
  ProbeResult finish() {
    ProbeResult result;
    char buffer[4096];
    // Reading comes before waiting: a probe that prints more than the pipe can hold would block in
    // its write, and waiting for it first would never return.
    for (ssize_t count; (count = ::read(_output, buffer, sizeof buffer)) > 0;)
      result.output.append(buffer, static_cast<std::size_t>(count));
    ::close(_output);
    _output = -1;
    int status = 0;
    ::waitpid(_pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

 private:
  pid_t _pid = -1;
  int _output = -1;
};

/// Runs the probe on `domain` with `arguments` and extra environment entries, and waits for it.
ProbeResult runProbe(const std::string& domain, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& extraEnvironment = {}) {
  return Probe(domain, arguments, extraEnvironment).finish();
}

/// Each test gets a defaults domain of its own and removes it afterwards, so that on a Mac nothing is
/// left among the user's real defaults.
class UserDefaultsPreferencesTest : public ::testing::Test {
 protected:
  void TearDown() override { testing::removeDomain(_domain); }

  const std::string& domain() const { return _domain; }

 private:
  // The process id and the test name keep tests that run at the same time apart, as in
  // "dev.brisk.test.812." followed by the name of the test.
  std::string _domain = "dev.brisk.test." + std::to_string(::getpid()) + "." +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(UserDefaultsPreferencesTest, every_value_type_survives_a_round_trip_and_keys_may_hold_nul) {
  auto table = testing::preferenceTable();
  // The s suffix keeps all 10 characters of the key. A plain literal would end at the NUL and
  // become "nul", the same key as the next entry.
  table.emplace_back("nul\0inside"s, "kept apart from \"nul\""s);
  table.emplace_back("nul"s, "the key before the NUL"s);
  {
    UserDefaultsPreferences writer(domain());
    for (const auto& [key, value] : table) writer.setValue(key, value);
  }
  UserDefaultsPreferences reader(domain());
  for (const auto& [key, value] : table) EXPECT_EQ(reader.value(key), value) << key;
}

TEST_F(UserDefaultsPreferencesTest, characters_beyond_the_basic_multilingual_plane_survive_a_round_trip) {
#ifndef __APPLE__
  GTEST_SKIP() << "GNUstep's property-list writer cannot store them; the defaults of macOS can";
#endif
  // Both symbols lie above U+FFFF and take two UTF-16 units each; the text serves as key and as
  // value, so both paths are covered.
  const std::string text = "clef 𝄞 and emoji 🙂";
  UserDefaultsPreferences(domain()).setValue(text, text);
  EXPECT_EQ(UserDefaultsPreferences(domain()).value(text), PreferenceValue(text));
}

TEST_F(UserDefaultsPreferencesTest, values_written_by_one_process_are_read_by_the_next) {
  {
    UserDefaultsPreferences writer(domain());
    for (const auto& [key, value] : testing::preferenceTable()) writer.setValue(key, value);
  }
  const ProbeResult check = runProbe(domain(), {"check-table"});
  EXPECT_EQ(check.exitCode, 0) << check.output;

  // The opposite direction needs a fresh domain, or the values written above would hide a probe
  // that wrote nothing. TearDown removes only domain(), so this one is removed here.
  const std::string otherDomain = domain() + ".other";
  ASSERT_EQ(runProbe(otherDomain, {"write-table"}).exitCode, 0);
  UserDefaultsPreferences reader(otherDomain);
  for (const auto& [key, value] : testing::preferenceTable()) EXPECT_EQ(reader.value(key), value) << key;
  testing::removeDomain(otherDomain);
}

TEST_F(UserDefaultsPreferencesTest, a_key_written_by_another_process_since_is_kept_by_the_next_write) {
  UserDefaultsPreferences preferences(domain());
  // This object has already written when the other process adds its key, so a second write that
  // put back everything it knew from before would drop "theirs".
  preferences.setValue("mine", std::int64_t{1});
  ASSERT_EQ(runProbe(domain(), {"set-flag", "theirs"}).exitCode, 0);
  preferences.setValue("mine", std::int64_t{2});
  EXPECT_EQ(runProbe(domain(), {"has", "theirs"}).output, "present\n");
  EXPECT_EQ(preferences.value("mine"), PreferenceValue(std::int64_t{2}));
}

// Each change reaches the defaults system as a change of its one key, so that neither process's
// changes take back the other's.
TEST_F(UserDefaultsPreferencesTest, two_processes_writing_different_keys_at_once_keep_every_key) {
  constexpr int kKeys = 40;
  {
    // Both probes are started before either is waited for, so that their writes can overlap;
    // runProbe() would run them one after the other.
    Probe first(domain(), {"write-keys", "first", std::to_string(kKeys)});
    Probe second(domain(), {"write-keys", "second", std::to_string(kKeys)});
    const ProbeResult firstResult = first.finish();
    const ProbeResult secondResult = second.finish();
    ASSERT_EQ(firstResult.exitCode, 0) << firstResult.output;
    ASSERT_EQ(secondResult.exitCode, 0) << secondResult.output;
  }
  UserDefaultsPreferences reader(domain());
  for (const std::string prefix : {"first", "second"}) {
    for (int index = 0; index < kKeys; ++index) {
      const std::string key = prefix + "-" + std::to_string(index);
      EXPECT_EQ(reader.value(key), PreferenceValue(std::int64_t{index})) << key;
    }
  }
  // 2 × 40 = 80 entries: the prefixes differ, so no key of one probe overwrites a key of the
  // other.
  EXPECT_EQ(testing::entryCount(domain()), 2u * kKeys);
}

TEST_F(UserDefaultsPreferencesTest, missing_keys_read_as_absent_and_removing_them_changes_nothing) {
  UserDefaultsPreferences preferences(domain());
  EXPECT_EQ(preferences.value("never written"), std::nullopt) << "a domain that does not exist yet";
  preferences.setValue("kept", "here"s);
  preferences.setValue("gone", true);
  preferences.remove("gone");
  preferences.remove("never written");
  EXPECT_EQ(preferences.value("gone"), std::nullopt);
  EXPECT_EQ(preferences.value("kept"), PreferenceValue("here"s));
  // Only "kept" remains: "gone" was removed, and removing a key that was never written created no
  // entry.
  EXPECT_EQ(testing::entryCount(domain()), 1u);
  EXPECT_EQ(preferences.valueAs<bool>("kept"), std::nullopt) << "a value of another type reads as absent";
}

TEST_F(UserDefaultsPreferencesTest, entries_of_other_types_read_as_absent_and_are_kept) {
  testing::writeForeignEntries(domain());
  UserDefaultsPreferences preferences(domain());
  for (const char* key : {"date", "data", "dictionary", "numbers", "huge"})
    EXPECT_EQ(preferences.value(key), std::nullopt) << key;
  // Adding and removing a key brings the count back to 5. A write that replaced the domain with
  // only the readable entries would leave fewer.
  preferences.setValue("own", std::int64_t{7});
  preferences.remove("own");
  EXPECT_EQ(testing::entryCount(domain()), 5u) << "writing other keys keeps the foreign entries";
}

TEST_F(UserDefaultsPreferencesTest, bad_keys_and_values_are_refused_and_nothing_is_stored) {
  // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte. In the cases below, C0 AF
  // and E0 80 AF are longer spellings of '/' (0x2F), and ED A0 80 spells the surrogate U+D800.
  const std::string invalidUtf8 = "\xC3\x28";
  const std::vector<std::pair<std::string, std::pair<std::string, PreferenceValue>>> cases{
      {"key not UTF-8", {invalidUtf8, true}},
      {"overlong encoding", {"\xC0\xAF", true}},
      {"overlong three-byte encoding", {"\xE0\x80\xAF", true}},
      {"encoded surrogate", {"\xED\xA0\x80", true}},
      {"value not UTF-8", {"key", invalidUtf8}},
      {"list item not UTF-8", {"key", std::vector<std::string>{"fine", invalidUtf8}}},
      {"not a number", {"key", std::numeric_limits<double>::quiet_NaN()}},
      {"infinite", {"key", -std::numeric_limits<double>::infinity()}},
  };
  UserDefaultsPreferences preferences(domain());
  for (const auto& [name, entry] : cases) {
    EXPECT_THROW(preferences.setValue(entry.first, entry.second), std::invalid_argument) << name;
  }
  EXPECT_THROW(preferences.value(invalidUtf8), std::invalid_argument);
  EXPECT_THROW(preferences.remove(invalidUtf8), std::invalid_argument);
  // Even the list whose first item is valid must leave nothing behind, so the check has to come
  // before the store is changed.
  EXPECT_EQ(testing::entryCount(domain()), 0u);
}

TEST(UserDefaultsPreferencesDomain, names_that_cannot_be_a_domain_are_refused) {
  for (const std::string& domain : {""s, "."s, ".."s, "dev/brisk"s, "dev\0brisk"s}) {
    // The braces matter: with parentheses the statement would declare a new variable called domain
    // instead of constructing from the string.
    EXPECT_THROW(UserDefaultsPreferences{domain}, std::invalid_argument) << domain;
  }
}

TEST_F(UserDefaultsPreferencesTest, a_store_that_cannot_be_written_says_so_in_one_line) {
  const auto home = testing::temporaryDefaultsHome();
  if (!home) GTEST_SKIP() << "the real user defaults of a Mac cannot be made unwritable for a test";
  // A plain file where the defaults directory's parent should be.
  const std::filesystem::path blocker = *home / "not-a-directory";
  std::ofstream(blocker) << "x";
  const std::filesystem::path configuration = *home / "blocked.conf";
  // No directory can be made below a plain file, whatever the user's permissions, so saving fails
  // for root as well.
  testing::writeDefaultsConfiguration(configuration, blocker / "Defaults");
  // The configuration reaches only the child's environment; this process keeps its own defaults.
  // Exit code 3 is the probe's answer to an exception, whose message it prints.
  const ProbeResult result =
      runProbe(domain(), {"set-flag", "key"}, {"GNUSTEP_CONFIG_FILE=" + configuration.string()});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.output, "cannot save the preferences of " + domain() + " in the user defaults\n");
}

}  // namespace
}  // namespace brisk::plugins::preferences
