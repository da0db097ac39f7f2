/*
 * Checks what the file picker sends to the portal's file chooser and how it turns each kind of
 * answer into paths, nothing or an error. Each test picks the fake portal's behaviour with a mode
 * and a list of URIs, calls pickFiles, and compares the result or the logged call. A cancelled
 * dialog is an empty optional, a failure on the portal's side is a runtime_error, and text that is
 * not UTF-8 is an invalid_argument raised before any call.
 */
#include <gmock/gmock.h>

#include "plugins/file_picking/linux/portal_file_picker.h"
#include "portal_test.h"

namespace brisk::plugins::file_picking {
namespace {

using ::testing::HasSubstr;

class PluginsFilePicking : public testing::PortalTest {
 protected:
  PortalFilePicker picker{kReplyTimeout};
};

TEST_F(PluginsFilePicking, returns_the_files_the_user_picked_and_sends_the_filters) {
  // Percent escapes must be decoded to bytes: %20 becomes a space, and %C3%BC the two UTF-8 bytes
  // of "ü".
  auto& portal = startPortal("answer", {"file:///home/u/a%20b.txt", "file:///tmp/%C3%BC.md"});
  const FilePickingOptions options{
      .title = "Open notes",
      .multiple = true,
      .filters = {{"Text", {"*.txt", "*.md"}, {"text/plain"}}, {"Any", {"*"}, {}}}};
  const auto files = picker.pickFiles(options);
  ASSERT_TRUE(files);
  EXPECT_EQ(*files, (std::vector<std::filesystem::path>{"/home/u/a b.txt", "/tmp/ü.md"}));

  ASSERT_EQ(portal.calls().size(), 1u);
  const std::string call = portal.calls().front();
  EXPECT_THAT(call, HasSubstr("org.freedesktop.portal.FileChooser.OpenFile ('', 'Open notes', {"));
  EXPECT_THAT(call, HasSubstr("'multiple': <true>"));
  // In each pair 0 marks a glob pattern and 1 a MIME type, with a filter's patterns listed first.
  // Only the first number shows "uint32" because GVariant prints the type once per array.
  EXPECT_THAT(call, HasSubstr("'filters': <[('Text', [(uint32 0, '*.txt'), (0, '*.md'), (1, 'text/plain')]), "
                              "('Any', [(0, '*')])]>"));
}

TEST_F(PluginsFilePicking, an_answer_that_arrives_before_the_reply_is_not_lost) {
  startPortal("answer-early", {"file:///x"});
  // The Response is sent before the method's reply, so a picker that began listening only after
  // the reply would miss it and wait on.
  EXPECT_EQ(picker.pickFiles({}), (std::vector<std::filesystem::path>{"/x"}));
}

TEST_F(PluginsFilePicking, returns_nothing_when_the_user_cancels) {
  startPortal("cancel");
  EXPECT_EQ(picker.pickFiles({}), std::nullopt);
}

// One way for the portal to answer badly: mode and uris set up the fake, and message is a part of
// the error expected. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct BadAnswer {
  std::string name;
  std::string mode;
  std::vector<std::string> uris;
  std::string message;
};

// Names the case in test listings, instead of the bytes of the struct.
void PrintTo(const BadAnswer& bad, std::ostream* out) {
  *out << bad.name;
}

class PluginsFilePickingBadAnswer : public PluginsFilePicking,
                                    public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(PluginsFilePickingBadAnswer, fails_with_a_one_line_error) {
  startPortal(GetParam().mode, GetParam().uris);
  try {
    (void)picker.pickFiles({});
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    EXPECT_THAT(error.what(), ::testing::Not(HasSubstr("\n")));
  }
}

// "no_uris" and "uris_of_the_wrong_type" expect the same message: a "uris" value that is not a
// list counts as none. "two_files_for_one" relies on the default options asking for a single file.
INSTANTIATE_TEST_SUITE_P(
    PluginsFilePicking, PluginsFilePickingBadAnswer,
    ::testing::Values(BadAnswer{"failure_code", "fail", {}, "the file chooser failed"},
                      BadAnswer{"web_uri",
                                "answer",
                                {"https://example.org/a.txt"},
                                "not a local file: https://example.org/a.txt"},
                      BadAnswer{"no_uris", "answer", {}, "without any file"},
                      BadAnswer{
                          "two_files_for_one", "answer", {"file:///a", "file:///b"}, "several files for one"},
                      BadAnswer{"uris_of_the_wrong_type", "malformed", {}, "without any file"},
                      BadAnswer{"portal_leaves_mid_dialog", "vanish", {}, "left the bus before answering"}),
    [](const ::testing::TestParamInfo<BadAnswer>& param) { return param.param.name; });

TEST_F(PluginsFilePicking, a_portal_that_never_replies_fails_the_call_after_the_reply_timeout) {
  startPortal("silent");
  // A picker of its own with a short timeout keeps the test quick. The message below spells out
  // 100 ms, so it must change along with kSilentPortalTimeout.
  PortalFilePicker impatient{kSilentPortalTimeout};
  try {
    (void)impatient.pickFiles({});
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "no desktop portal answered org.freedesktop.portal.FileChooser.OpenFile within 100 ms");
  }
}

TEST_F(PluginsFilePicking, fails_at_once_when_no_portal_is_on_the_bus) {
  try {
    (void)picker.pickFiles({});
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    // Only the start is compared, since the text after the colon gives the underlying reason.
    EXPECT_THAT(error.what(),
                HasSubstr("no desktop portal offers org.freedesktop.portal.FileChooser.OpenFile: "));
  }
}

TEST_F(PluginsFilePicking, text_that_is_not_utf8_is_rejected_before_anything_is_sent) {
  auto& portal = startPortal("answer", {"file:///x"});
  EXPECT_THROW(picker.pickFiles({.title = "bad \xff"}), std::invalid_argument);
  // 0xc3 opens a two-byte UTF-8 sequence that the end of the string cuts short, so patterns are
  // checked as well as the title.
  EXPECT_THROW(picker.pickFiles({.filters = {{"Text", {"*.t\xc3"}, {}}}}), std::invalid_argument);
  EXPECT_TRUE(portal.calls().empty());
}

}  // namespace
}  // namespace brisk::plugins::file_picking
