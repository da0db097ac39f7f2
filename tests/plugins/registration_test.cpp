/*
 * Checks how registerAll treats entries that throw: it prints one line for each, goes on with the
 * next entry and lets no exception out. The fixture builds entries that either record their
 * identifier or throw, so a test can compare the captured output with the list of those that
 * succeeded. A parameterized suite then feeds in unusual errors to pin down the exact text of the
 * line.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugins/plugin_registration.h"
#include "stdout_capture.h"

namespace brisk::plugins {
namespace {

// The views refer to string literals, so the copies kept in entries and closures stay valid for
// the whole run.
constexpr std::string_view kIds[] = {"file_picking", "file_selection", "file_opening", "preferences"};

// The text goes in as it is and the sentence's period follows, so an empty error gives "threw an
// error: . The app may not".
std::string expectedLine(std::string_view id, std::string_view errorText) {
  return "`" + std::string(id) + "` threw an error: " + std::string(errorText) +
         ". The app may not function as expected until you remove this plugin from brisk.json\n";
}

/// Four entries with the package identifiers; those listed in `failing` throw "<id> broke".
class RegistrationOrder : public ::testing::Test {
 protected:
  // The closures hold a pointer to the fixture, so the entries must not be used after the test
  // ends.
  std::vector<PluginEntry> entries(std::vector<std::string_view> failing) {
    std::vector<PluginEntry> result;
    for (std::string_view id : kIds) {
      const bool fails = std::find(failing.begin(), failing.end(), id) != failing.end();
      result.push_back({id, [this, id, fails] {
                          // Thrown before the identifier is recorded, so `registered` lists only
                          // the entries that completed.
                          if (fails) throw std::runtime_error(std::string(id) + " broke");
                          registered.emplace_back(id);
                        }});
    }
    return result;
  }

  // The capture starts before the entries run and is finished right after, so it holds what
  // registerAll printed and nothing else.
  std::string runAll(const std::vector<PluginEntry>& list) {
    testing::StdoutCapture capture;
    registerAll(list, "brisk.json");
    return capture.finish();
  }

  // Filled in the order in which the entries ran.
  std::vector<std::string> registered;
};

TEST_F(RegistrationOrder,
       a_failing_first_entry_prints_one_line_naming_it_and_the_other_three_register_in_order) {
  EXPECT_EQ(runAll(entries({"file_picking"})), expectedLine("file_picking", "file_picking broke"));
  EXPECT_EQ(registered, (std::vector<std::string>{"file_selection", "file_opening", "preferences"}));
}

TEST_F(RegistrationOrder, four_failing_entries_print_four_lines_in_list_order) {
  // The failing names are given in reverse on purpose. They only select entries, so the lines must
  // still follow kIds.
  EXPECT_EQ(runAll(entries({"preferences", "file_opening", "file_selection", "file_picking"})),
            expectedLine("file_picking", "file_picking broke") +
                expectedLine("file_selection", "file_selection broke") +
                expectedLine("file_opening", "file_opening broke") +
                expectedLine("preferences", "preferences broke"));
  EXPECT_TRUE(registered.empty());
}

TEST_F(RegistrationOrder, nothing_is_printed_when_every_entry_registers) {
  EXPECT_EQ(runAll(entries({})), "");
  EXPECT_EQ(registered, (std::vector<std::string>(std::begin(kIds), std::end(kIds))));
}

// One way of failing, with the text that has to appear in the printed line.
struct OddError {
  std::string name;
  // May throw any type, including ones not derived from std::exception.
  std::function<void()> raise;
  std::string expectedText;
};

// Names the case in test listings, instead of the bytes of the struct.
void PrintTo(const OddError& odd, std::ostream* out) {
  *out << odd.name;
}

class RegistrationErrorText : public ::testing::TestWithParam<OddError> {};

TEST_P(RegistrationErrorText, the_failure_line_carries_the_error_text_unchanged) {
  const PluginEntry failing{"preferences", GetParam().raise};
  testing::StdoutCapture capture;
  // The pointer and the count 1 present the single entry as a list without building a vector.
  EXPECT_NO_THROW(registerAll({&failing, 1}, "brisk.json"));
  EXPECT_EQ(capture.finish(), expectedLine("preferences", GetParam().expectedText));
}

// The text is neither trimmed nor merged with the final period: "  done. " is printed as "  done.
// . The app". The last two cases throw an int and a string, which offer no what(), so a fixed text
// stands in.
INSTANTIATE_TEST_SUITE_P(
    PluginsRegistration, RegistrationErrorText,
    ::testing::Values(
        OddError{"empty", [] { throw std::runtime_error(""); }, ""},
        OddError{"unicode", [] { throw std::runtime_error("Größe ≠ 大きさ 🙂"); },
                 "Größe ≠ 大きさ 🙂"},
        OddError{"backquote", [] { throw std::invalid_argument("key `a` is odd`"); }, "key `a` is odd`"},
        OddError{"trailing_period_and_spaces", [] { throw std::logic_error("  done. "); }, "  done. "},
        OddError{"non_standard_int", [] { throw 42; }, "unknown error"},
        OddError{"non_standard_string", [] { throw std::string("not an exception"); }, "unknown error"}),
    [](const ::testing::TestParamInfo<OddError>& param) { return param.param.name; });

}  // namespace
}  // namespace brisk::plugins
