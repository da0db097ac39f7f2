/*
 * Runs the built command-line tool through the shell and checks its exit status, standard output
 * and standard error. `runScheme` builds the command from quoted arguments, sends both streams to
 * temporary files, and returns their text with the status in an `Outcome`. The tests cover refused
 * input, accepted number spellings, failed writes, and the JSON and table output. The JSON is
 * compared with a scheme computed directly by the library, so tool and library have to agree.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "color/color_scheme.h"

namespace brisk::color {
namespace {

// `status` is -1 when the shell did not exit normally, which matches none of the statuses the
// tests expect.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that does not exist reads as empty text. `runScheme` relies on this when standard output
// is redirected elsewhere and the output file is never created.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'. Newlines and control bytes pass through
  // unchanged, which the bad-input cases need.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the built tool with arguments and an optional environment prefix. Its standard output is captured
// unless `stdoutRedirection` sends it elsewhere (">/dev/full", ">&-" to close it).
Outcome runScheme(const std::vector<std::string>& arguments,
                  const std::string& environment = "COLORTERM=", const std::string& stdoutRedirection = "") {
  // ctest runs each case as its own process, in parallel: name the files after the case and the call.
  static int calls = 0;
  const std::string stem = std::string("brisk-scheme-") +
                           testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                           std::to_string(++calls);
  const std::filesystem::path out = std::filesystem::path(testing::TempDir()) / (stem + ".out");
  const std::filesystem::path err = std::filesystem::path(testing::TempDir()) / (stem + ".err");
  // `environment` is inserted unquoted, so it must be plain NAME=value words. The default clears
  // COLORTERM, so the terminal the tests are run from cannot switch on coloured output.
  std::string command = "env " + environment + " '" BRISK_SCHEME_BINARY "'";
  for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
  // The redirection is also unquoted, because the shell has to interpret it. Standard error is
  // always captured, even when standard output is closed or full.
  command += (stdoutRedirection.empty() ? " >" + shellQuoted(out.string()) : " " + stdoutRedirection) +
             " 2>" + shellQuoted(err.string());
  // `system` returns a wait status rather than an exit code, so it has to be decoded below.
  const int raw = std::system(command.c_str());
  Outcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
  // Removing a file that was never created is not an error, so a redirected run needs no special
  // case.
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return outcome;
}

TEST(ColorSchemeCli, bad_input_gives_one_line_naming_the_value_and_exit_status_2) {
  // `named` is the text the message must contain: usually the offending argument, the word "seed"
  // when no argument is given, and the quoted, escaped form for empty or unprintable values.
  struct Case {
    std::vector<std::string> arguments;
    std::string named;
  };
  // Several contrast values are valid for strtod and must still be refused: 1e400 overflows to
  // infinity, 0x1p1 is 2, and nan compares false with both limits, so a test for being outside the
  // range would let it through.
  const Case cases[] = {
      {{"purple"}, "purple"},
      {{"#67AB7"}, "#67AB7"},
      {{"0x673AB7"}, "0x673AB7"},
      {{"#GG3AB7"}, "#GG3AB7"},
      {{"673AB7", "--contrast", "1.5"}, "1.5"},
      {{"673AB7", "--contrast", "-2"}, "-2"},
      {{"673AB7", "--contrast", "high"}, "high"},
      {{"673AB7", "--contrast", "0.5x"}, "0.5x"},
      {{"673AB7", "--contrast", "nan"}, "nan"},
      {{"673AB7", "--variant", "tonal_spot"}, "tonal_spot"},
      {{"673AB7", "--bright"}, "--bright"},
      {{"673AB7", "--contrast"}, "--contrast"},
      {{"673AB7", "--variant"}, "--variant"},
      {{"673AB7", "B3261E"}, "B3261E"},
      {{}, "seed"},
      {{"673AB7", "--dark=false"}, "--dark=false"},
      {{"673AB7", "--json=no"}, "--json=no"},
      {{"--help=1"}, "--help=1"},
      {{"673AB7", "--dark="}, "--dark="},
      {{"673AB7", "--contrast", ""}, "''"},
      {{"673AB7", "--contrast", "1e400"}, "1e400"},
      {{"673AB7", "--contrast", "0x1p1"}, "0x1p1"},
      // Control characters and stray bytes are shown escaped, never sent to the terminal as they are.
      {{"line\nbreak"}, "'line\\nbreak'"},
      {{"\x1b[2J\x1b]0;title\x07"}, "'\\x1b[2J\\x1b]0;title\\x07'"},
      {{"673AB7", "--variant", "tab\tquote'back\\slash\xff"}, "'tab\\tquote\\'back\\\\slash\\xff'"},
  };
  for (const Case& c : cases) {
    const Outcome run = runScheme(c.arguments);
    EXPECT_EQ(run.status, 2) << c.named;
    EXPECT_TRUE(run.out.empty()) << c.named;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    // Exactly one newline, even for the seed that contains one itself.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.find_first_of("\x1b\x07\t\xff"), std::string::npos) << run.err;
  }
}

TEST(ColorSchemeCli, contrast_takes_whatever_strtod_reads_as_a_number_from_minus_one_to_one) {
  // Each spelling is paired with a plain one of the same value. 1e-400 underflows to 0 and has to
  // be accepted, unlike the overflowing 1e400, although strtod may report a range error for both.
  const struct {
    std::string written;
    std::string same;
  } cases[] = {{"+0.5", "0.5"}, {".5", "0.5"}, {"1e-400", "0"}, {"-1", "-1.0"}, {"1", "1e0"}, {"-0", "0"}};
  for (const auto& c : cases) {
    const Outcome written = runScheme({"673AB7", "--json", "--contrast", c.written});
    EXPECT_EQ(written.status, 0) << c.written << ": " << written.err;
    EXPECT_EQ(written.out, runScheme({"673AB7", "--json", "--contrast", c.same}).out) << c.written;
  }
  EXPECT_NE(runScheme({"673AB7", "--json", "--contrast", "1"}).out,
            runScheme({"673AB7", "--json", "--contrast", "0"}).out)
      << "contrast must change the scheme for the cases above to mean anything";
}

TEST(ColorSchemeCli, a_lost_write_fails_with_one_line_and_a_usage_error_still_exits_2) {
  // Every write to /dev/full fails for lack of space, and ">&-" starts the tool with standard
  // output closed. Buffered output may fail only when it is flushed, so the tool has to check that
  // as well. The usage error keeps status 2 because its message goes to standard error.
  const struct {
    std::vector<std::string> arguments;
    std::string redirection;
    int status;
    std::string message;
  } cases[] = {
      {{"#673AB7"},
       ">/dev/full",
       1,
       "brisk-scheme: cannot write to standard output: No space left on device\n"},
      {{"#673AB7", "--json"},
       ">/dev/full",
       1,
       "brisk-scheme: cannot write to standard output: No space left on device\n"},
      {{"--help"},
       ">/dev/full",
       1,
       "brisk-scheme: cannot write to standard output: No space left on device\n"},
      {{"#673AB7"}, ">&-", 1, "brisk-scheme: cannot write to standard output: Bad file descriptor\n"},
      {{"purple"}, ">&-", 2, "brisk-scheme: not a colour: 'purple' (use #RRGGBB, RRGGBB or 0xAARRGGBB)\n"},
  };
  for (const auto& c : cases) {
    const Outcome run = runScheme(c.arguments, "COLORTERM=", c.redirection);
    EXPECT_EQ(run.status, c.status) << c.arguments.front() << " " << c.redirection;
    EXPECT_EQ(run.err, c.message) << c.arguments.front() << " " << c.redirection;
  }
}

TEST(ColorSchemeCli, help_prints_usage_and_succeeds) {
  const Outcome run = runScheme({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("usage: brisk-scheme SEED")) << run.out;
}

TEST(ColorSchemeCli, json_maps_every_role_to_the_generated_colour) {
  const Outcome run =
      runScheme({"#B3261E", "--dark", "--contrast", "0.5", "--variant", "fruit-salad", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json object = nlohmann::json::parse(run.out);
  const ColorScheme scheme =
      schemeFromSeed(0xffb3261e, {.dark = true, .contrast = 0.5, .variant = Variant::fruitSalad});
  // Equal sizes together with a lookup of every role below show that the object has neither
  // missing nor extra keys.
  ASSERT_EQ(object.size(), kColorRoles.size());
  for (const ColorRole& role : kColorRoles) {
    // Room for '#', six digits and the terminating NUL.
    char hex[8];
    // `role.member` is a pointer to a member of the scheme. The mask drops the alpha byte; without
    // it an opaque colour would print eight digits and be cut off by the buffer.
    std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(scheme.*role.member & 0xffffffu));
    EXPECT_EQ(object.at(std::string(role.name)), hex) << role.name;
  }
}

TEST(ColorSchemeCli, the_three_seed_spellings_give_the_same_scheme) {
  const std::string expected = runScheme({"#673AB7", "--json"}).out;
  EXPECT_EQ(runScheme({"673ab7", "--json"}).out, expected);
  EXPECT_EQ(runScheme({"0xFF673AB7", "--json"}).out, expected);
  // A fixed colour is looked for as well, because three runs that all failed with empty output
  // would also be equal.
  EXPECT_NE(expected.find("\"inversePrimary\": \"#D3BCFD\""), std::string::npos) << expected;
}

TEST(ColorSchemeCli, the_table_shows_swatches_only_on_truecolour_terminals) {
  const Outcome plain = runScheme({"#673AB7"});
  ASSERT_EQ(plain.status, 0);
  EXPECT_NE(plain.out.find("inversePrimary"), std::string::npos);
  EXPECT_NE(plain.out.find("#D3BCFD"), std::string::npos);
  EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
  for (const char* value : {"truecolor", "24bit"}) {
    const Outcome colour = runScheme({"#673AB7"}, std::string("COLORTERM=") + value);
    // The escape sequence sets a 24-bit background colour; 211, 188 and 253 are D3, BC and FD, the
    // inversePrimary colour found in the plain table.
    EXPECT_NE(colour.out.find("\x1b[48;2;211;188;253m"), std::string::npos) << value;
  }
}

}  // namespace
}  // namespace brisk::color
