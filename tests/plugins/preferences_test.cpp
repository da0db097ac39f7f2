/*
 * Exercises JsonFilePreferences through its public calls and checks the results in real files,
 * using a path inside a temporary directory that belongs to one test. The usual course is to put
 * some contents or obstacle at that path, construct a store, call it, then compare the raw file,
 * the directory listing or what a second store reads. A second store matters because it shares no
 * memory with the first, so it can only answer from disk. Parameterized suites reuse the same
 * fixture for contents that count as corrupt and for things at the path that are not regular
 * files.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "plugins/preferences/json_file_preferences.h"
#include "plugins/preferences/preferences_document.h"
#include "preference_table.h"
#include "testing/temporary_directory.h"

namespace brisk::plugins::preferences {
namespace {

using namespace std::string_literals;
using ::testing::HasSubstr;

/// `{"a": [[…]]}`: the object and `arrays` arrays nested in each other.
std::string nestedArrays(std::size_t arrays) {
  // The object counts as a level too: nestedArrays(2) gives {"a": [[]]}, three levels deep. That
  // is why the tests pass kMaxNesting - 1 for the deepest file that loads and kMaxNesting for the
  // shallowest one refused.
  return "{\"a\": " + std::string(arrays, '[') + std::string(arrays, ']') + "}";
}

/// The message of the std::runtime_error that `call` throws, or a failure naming `what`.
std::string runtimeErrorOf(const std::function<void()>& call, const std::string& what) {
  // Only std::runtime_error is caught. Another exception type, such as std::invalid_argument,
  // escapes and fails the test by itself.
  try {
    call();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  // ADD_FAILURE is used because FAIL returns from the function without a value, which a function
  // returning a string cannot do. The caller carries on with an empty message.
  ADD_FAILURE() << what << " did not fail";
  return "";
}

// GoogleTest builds a new fixture object for each test, so no file, lock or corrupt copy carries
// over from one test to the next.
class PluginsPreferences : public ::testing::Test {
 protected:
  std::filesystem::path file() const {
    // The two directories above the file do not exist at the start. Tests that skip
    // writeExisting() therefore also make the store create them.
    return _directory.path() / "config" / "dev.brisk.test" / "preferences.json";
  }

  // Finds the copies by name prefix, in no particular order. The file's directory must exist by
  // then, as the iterator throws otherwise.
  std::vector<std::filesystem::path> corruptCopies() const {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(file().parent_path())) {
      if (entry.path().filename().string().starts_with("preferences.json.corrupt-"))
        copies.push_back(entry.path());
    }
    return copies;
  }

  // Creates the parent directories with default permissions, so a test about the modes the store
  // gives its own directories must not call this first.
  void writeExisting(const std::string& contents) {
    std::filesystem::create_directories(file().parent_path());
    testing::writeFile(file(), contents);
  }

  /// The names in the file's directory, sorted.
  std::vector<std::string> directoryListing() const { return testing::sortedNames(file().parent_path()); }

  // The root of the test's directory, for things that must lie outside the file's own directory,
  // such as the target of a link.
  const std::filesystem::path& scratch() const { return _directory.path(); }

 private:
  testing::TemporaryDirectory _directory;
};

TEST_F(PluginsPreferences, every_value_type_survives_a_round_trip_through_the_file) {
  const auto values = testing::preferenceTable();
  {
    // The writer is destroyed before the reader exists, so the values compared below can only have
    // come through the file.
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
  // No conversion happens between number types: the integer 5 is not offered as 5.0.
  EXPECT_EQ(preferences.valueAs<double>("count"), std::nullopt);
}

TEST_F(PluginsPreferences, the_file_is_private_to_the_user_and_its_new_directories_too) {
  JsonFilePreferences preferences(file());
  preferences.setValue("k", true);
  struct stat status {};
  ASSERT_EQ(::stat(file().c_str(), &status), 0);
  // The mask 07777 keeps the setuid, setgid and sticky bits as well as the permissions, so a stray
  // special bit fails the comparison too.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  for (const auto& directory : {file().parent_path(), file().parent_path().parent_path()}) {
    ASSERT_EQ(::stat(directory.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u) << directory;
  }
}

TEST_F(PluginsPreferences, removing_a_key_persists_and_removing_an_absent_key_writes_nothing) {
  {
    JsonFilePreferences preferences(file());
    // The file has never been written here, so a removal that saved regardless would show up as a
    // new file.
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
  // The s suffix keeps the bytes after a NUL; a plain literal would end there. Storing the index
  // as the value exposes keys that collide: if "a\0b" were cut to "a", writing 1 would overwrite
  // the 0 stored first, and reading "a" would give 1.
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

  // The first two entries have a bad key, the others a bad value. "\xff" occurs nowhere in UTF-8,
  // "\xc3(" starts a two-byte sequence without finishing it, and "\xed\xa0\x80" encodes a
  // surrogate. That last one is the second element of a list, so checking only the first element
  // would miss it.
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
  // Lookups check the key as well: a malformed one throws instead of reading as absent.
  EXPECT_THROW(preferences.value("\xfe"), std::invalid_argument);
  EXPECT_EQ(testing::readFile(file()), before);
  EXPECT_EQ(preferences.valueAs<std::string>("kept"), "yes");
}

TEST_F(PluginsPreferences, entries_of_other_json_types_are_kept_when_the_store_writes) {
  // The value of "huge" is 2^64 - 1, which does not fit std::int64_t. It must read as absent
  // rather than wrap to -1, yet keep its exact digits when the file is rewritten.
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

// The parameter is the complete contents of the file found at first use.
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
  // An assertion that ends the test, because front() on an empty vector is undefined.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(testing::readFile(copies.front()), GetParam());

  // The error is reported once; after it the same store goes on as if there had been no file.
  preferences.setValue("fresh", true);
  EXPECT_EQ(preferences.valueAs<bool>("fresh"), true);
  EXPECT_EQ(testing::readFile(copies.front()), GetParam()) << "the corrupt copy is never overwritten";
}

/// `{"n0": 1e400, …}` with `count` numbers beyond a double's range.
std::string outOfRangeNumbers(std::size_t count) {
  // With count 2 this gives {"n0": 1e400, "n1": 1e400}. The largest double is about 1.8e308, so
  // none of these numbers fits.
  std::string text = "{";
  for (std::size_t index = 0; index < count; ++index) {
    text += (index == 0 ? "\"n" : ", \"n") + std::to_string(index) + "\": 1e400";
  }
  return text + "}";
}

// Besides broken syntax, the list holds valid JSON whose top level is not an object, and files
// just past a limit: one nesting level more than kMaxNesting and one number more than
// kMaxOutOfRangeNumbers.
INSTANTIATE_TEST_SUITE_P(PluginsPreferences, PluginsPreferencesCorruptFile,
                         ::testing::Values(R"({"a": tru)", "", "[1, 2]", "\"just a string\"",
                                           "{\"k\": \"\xff\"}", "{\"a\": 1} trailing",
                                           nestedArrays(kMaxNesting), nestedArrays(100'000),
                                           outOfRangeNumbers(kMaxOutOfRangeNumbers + 1), "1e400"));

TEST_F(PluginsPreferences, a_file_nested_up_to_the_limit_loads_and_is_written_back_compactly) {
  const std::string deep = nestedArrays(kMaxNesting - 1);
  writeExisting(deep);
  JsonFilePreferences preferences(file());
  EXPECT_EQ(preferences.value("a"), std::nullopt);
  preferences.setValue("k", true);
  // Compact means the space after the colon in the input is gone, while the nesting is intact and
  // the file ends in a newline.
  EXPECT_EQ(testing::readFile(file()), "{\"a\":" + std::string(kMaxNesting - 1, '[') +
                                           std::string(kMaxNesting - 1, ']') + ",\"k\":true}\n");
}

TEST_F(PluginsPreferences,
       numbers_beyond_a_double_cost_only_their_own_entries_which_are_written_back_unchanged) {
  // "wide" is a 1 followed by 400 zeros, an integer literal that is out of range without any
  // exponent. The out-of-range numbers sit at the top level, in a list and deeper down, and in
  // each case the whole top-level entry becomes unreadable.
  writeExisting(
      R"({"big": 1e400, "list": [-1E+999, 2], "nested": {"x": [1e400, "1e400"]}, "kept": "yes", "n": 5,
          "wide": 1)" +
      std::string(400, '0') + "}");
  JsonFilePreferences preferences(file());
  EXPECT_EQ(preferences.valueAs<std::string>("kept"), "yes");
  EXPECT_EQ(preferences.valueAs<std::int64_t>("n"), 5);
  for (const char* key : {"big", "list", "nested", "wide"})
    EXPECT_EQ(preferences.value(key), std::nullopt) << key;

  preferences.setValue("new", true);
  // An entry that cannot be read can still be removed by its key.
  preferences.remove("list");
  const std::string written = testing::readFile(file());
  EXPECT_THAT(written, HasSubstr(R"("big":1e400)"));
  // The number 1e400 and the string "1e400" stand side by side so that neither can be turned into
  // the other on the way through.
  EXPECT_THAT(written, HasSubstr(R"("nested":{"x":[1e400,"1e400"]})"));
  EXPECT_THAT(written, HasSubstr(R"("wide":1)" + std::string(400, '0')));
  EXPECT_THAT(written, ::testing::Not(HasSubstr("list")));

  // Setting a key whose old value was out of range replaces that value, and the remaining
  // out-of-range entries must survive this second write too.
  preferences.setValue("big", 2.5);
  JsonFilePreferences reader(file());
  EXPECT_EQ(reader.valueAs<double>("big"), 2.5);
  EXPECT_EQ(reader.valueAs<bool>("new"), true);
  EXPECT_EQ(reader.valueAs<std::string>("kept"), "yes");
  EXPECT_THAT(testing::readFile(file()), HasSubstr(R"("wide":1)" + std::string(400, '0')));
}

struct Occupant {
  // Also becomes the suffix of the generated test name, so it may hold only letters, digits and
  // underscores.
  std::string name;
  // Puts the obstacle at the given path, whose parent directory already exists.
  std::function<void(const std::filesystem::path&)> create;
  // The text expected right after the path and a space in the error message.
  std::string complaint;
};

// Names the case in test listings, instead of the bytes of the struct.
void PrintTo(const Occupant& occupant, std::ostream* out) {
  *out << occupant.name;
}

class PluginsPreferencesNotAFile : public PluginsPreferences,
                                   public ::testing::WithParamInterface<Occupant> {};

TEST_P(PluginsPreferencesNotAFile, in_place_of_the_file_is_refused_on_every_call_and_left_alone) {
  std::filesystem::create_directories(file().parent_path());
  GetParam().create(file());
  // Taken before the store is used, so a lock file, temporary file or corrupt copy left by a
  // refused call would make the later comparison fail.
  const auto before = directoryListing();
  JsonFilePreferences preferences(file());
  // The second "value" call checks that earlier refusals are not remembered as an empty store,
  // which would return nothing instead of throwing.
  const std::vector<std::pair<std::string, std::function<void()>>> calls{
      {"value", [&] { (void)preferences.value("k"); }},
      {"setValue", [&] { preferences.setValue("k", true); }},
      {"remove", [&] { preferences.remove("k"); }},
      {"value again", [&] { (void)preferences.value("k"); }},
  };
  for (const auto& [what, call] : calls) {
    const std::string message = runtimeErrorOf(call, what);
    EXPECT_THAT(message, HasSubstr(file().string() + " " + GetParam().complaint)) << what;
  }
  EXPECT_EQ(directoryListing(), before);
  EXPECT_TRUE(corruptCopies().empty());
}

// Opening a fifo for reading normally blocks until a writer appears, so a store that opened it
// that way would hang this test rather than fail it.
INSTANTIATE_TEST_SUITE_P(PluginsPreferences, PluginsPreferencesNotAFile,
                         ::testing::Values(Occupant{"directory",
                                                    [](const std::filesystem::path& path) {
                                                      std::filesystem::create_directory(path);
                                                      testing::writeFile(path / "inside", "kept");
                                                    },
                                                    "is a directory"},
                                           Occupant{"fifo",
                                                    [](const std::filesystem::path& path) {
                                                      ::mkfifo(path.c_str(), 0600);
                                                    },
                                                    "is not a regular file"}),
                         [](const ::testing::TestParamInfo<Occupant>& param) { return param.param.name; });

// Renaming a new file over an old one needs write permission on the directory, not on the file.
// Mode 0444 alone would therefore not stop a replacement, and the refusal has to come from the
// store.
TEST_F(PluginsPreferences, a_read_only_file_is_read_but_never_replaced) {
  writeExisting(R"({"k": "old"})");
  ::chmod(file().c_str(), 0444);
  JsonFilePreferences preferences(file());
  EXPECT_EQ(preferences.valueAs<std::string>("k"), "old");
  for (const auto& [what, call] : std::vector<std::pair<std::string, std::function<void()>>>{
           {"setValue", [&] { preferences.setValue("k", "new"); }},
           {"remove", [&] { preferences.remove("k"); }},
       }) {
    EXPECT_EQ(runtimeErrorOf(call, what),
              "preferences file " + file().string() + " is read-only; make it writable to save preferences");
  }
  // The space after the colon is still there, which shows that the file was not even rewritten
  // with equal contents.
  EXPECT_EQ(testing::readFile(file()), R"({"k": "old"})");
  struct stat status {};
  ASSERT_EQ(::stat(file().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0444u);
  EXPECT_EQ(preferences.valueAs<std::string>("k"), "old");
}

TEST_F(PluginsPreferences, a_symlinked_file_is_written_through_and_the_link_stays) {
  const auto elsewhere = scratch() / "dotfiles" / "brisk.json";
  std::filesystem::create_directories(elsewhere.parent_path());
  testing::writeFile(elsewhere, R"({"kept": 1})");
  std::filesystem::create_directories(file().parent_path());
  // A relative target is resolved from the link's own directory, config/dev.brisk.test, so two
  // steps up lead to the scratch root. Renaming a new file over the link's path would replace the
  // link itself, hence the check that it is still a link.
  std::filesystem::create_symlink("../../dotfiles/brisk.json", file());

  JsonFilePreferences preferences(file());
  preferences.setValue("added", 2);
  EXPECT_TRUE(std::filesystem::is_symlink(file()));
  EXPECT_EQ(nlohmann::json::parse(testing::readFile(elsewhere)),
            nlohmann::json::parse(R"({"kept":1,"added":2})"));
  EXPECT_TRUE(std::filesystem::exists(elsewhere.string() + ".lock"))
      << "the lock belongs beside the real file";

  // A link to a file that does not exist yet leads to where it will be created.
  std::filesystem::remove(elsewhere);
  preferences.setValue("fresh", true);
  // An exact match: "kept" and "added" went with the deleted file and must not return from the
  // store's memory.
  EXPECT_EQ(testing::readFile(elsewhere), "{\"fresh\":true}\n");
  EXPECT_TRUE(std::filesystem::is_symlink(file()));
}

TEST_F(PluginsPreferences, a_loop_of_symbolic_links_is_an_error_naming_the_file) {
  std::filesystem::create_directories(file().parent_path());
  // The link names itself, so resolving it never reaches a file.
  std::filesystem::create_symlink("preferences.json", file());
  JsonFilePreferences preferences(file());
  EXPECT_THAT(runtimeErrorOf([&] { preferences.setValue("k", 1); }, "setValue"), HasSubstr(file().string()));
  EXPECT_THAT(runtimeErrorOf([&] { (void)preferences.value("k"); }, "value"), HasSubstr(file().string()));
}

TEST_F(PluginsPreferences,
       a_directory_that_cannot_be_synced_once_the_file_is_replaced_leaves_the_change_saved) {
  const std::filesystem::path directory = file().parent_path();
  const std::filesystem::path away = scratch() / "away";
  // The callback runs inside setValue, which lets the test break the directory between the
  // replacement and the sync that follows it.
  JsonFilePreferences preferences(file(), [&](AtomicWriteStep step) {
    // The new file is in place; with its directory moved away, opening the directory to sync it fails.
    if (step == AtomicWriteStep::replaced) std::filesystem::rename(directory, away);
  });
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(preferences.setValue("key", std::int64_t{1})) << "the value is in place";
  EXPECT_THAT(
      ::testing::internal::GetCapturedStderr(),
      HasSubstr("brisk: saved the preferences in " + file().string() + ", but cannot open its directory"));

  // The directory has to be back under its old name before a new store can find the file there.
  std::filesystem::rename(away, directory);
  EXPECT_EQ(JsonFilePreferences(file()).valueAs<std::int64_t>("key"), 1);
}

TEST_F(PluginsPreferences, first_use_removes_the_temporary_files_of_killed_writers_and_nothing_else) {
  writeExisting(R"({"k": 1})");
  const auto directory = file().parent_path();
  // The names removed are a dot, the file's name, a dot and exactly six characters. "lock" has
  // four and "toolong1" eight, so both stay, and ".other.json.Ab3xYz" belongs to another file.
  for (const char* name : {".preferences.json.Ab3xYz", ".preferences.json.000000", ".preferences.json.lock",
                           ".preferences.json.toolong1", ".other.json.Ab3xYz", "notes.txt"}) {
    testing::writeFile(directory / name, "partial");
  }
  JsonFilePreferences preferences(file());
  EXPECT_EQ(preferences.valueAs<std::int64_t>("k"), 1);
  // preferences.json.lock was not among the files set up above: the store makes it, even though
  // this test only reads a value.
  EXPECT_EQ(directoryListing(), (std::vector<std::string>{".other.json.Ab3xYz", ".preferences.json.lock",
                                                          ".preferences.json.toolong1", "notes.txt",
                                                          "preferences.json", "preferences.json.lock"}));
}

}  // namespace
}  // namespace brisk::plugins::preferences
