/*
 * Checks that choosing a directory or a save location sends the right file chooser call and turns
 * the answer into one path, nothing or an error. The fake portal's mode and URIs decide the
 * answer, and its log shows what was sent. Suggested names are checked first, so a bad one never
 * reaches the portal.
 */
#include <gmock/gmock.h>

#include "plugins/file_selection/linux/portal_file_selector.h"
#include "portal_test.h"

namespace brisk::plugins::file_selection {
namespace {

using ::testing::HasSubstr;

class PluginsFileSelection : public testing::PortalTest {
 protected:
  PortalFileSelector selector{kReplyTimeout};
};

TEST_F(PluginsFileSelection, chooses_a_directory_through_open_file_with_the_directory_option) {
  auto& portal = startPortal("answer", {"file:///home/u/Projects"});
  EXPECT_EQ(selector.chooseDirectory({.title = "Pick a folder"}), std::filesystem::path("/home/u/Projects"));
  ASSERT_EQ(portal.calls().size(), 1u);
  EXPECT_THAT(portal.calls().front(), HasSubstr("FileChooser.OpenFile ('', 'Pick a folder', {"));
  // This option is what makes OpenFile offer folders instead of files.
  EXPECT_THAT(portal.calls().front(), HasSubstr("'directory': <true>"));
}

TEST_F(PluginsFileSelection, chooses_a_save_location_offering_the_suggested_name) {
  auto& portal = startPortal("answer", {"file:///home/u/report%201.txt"});
  EXPECT_EQ(selector.chooseSaveLocation({.suggestedName = "report 1.txt"}),
            std::filesystem::path("/home/u/report 1.txt"));
  ASSERT_EQ(portal.calls().size(), 1u);
  // No title was given, so "Save" is the default.
  EXPECT_THAT(portal.calls().front(), HasSubstr("FileChooser.SaveFile ('', 'Save', {"));
  // The name is sent as plain text; only the URI that comes back is percent-encoded.
  EXPECT_THAT(portal.calls().front(), HasSubstr("'current_name': <'report 1.txt'>"));
}

TEST_F(PluginsFileSelection, returns_nothing_when_the_user_cancels) {
  startPortal("cancel");
  EXPECT_EQ(selector.chooseDirectory({}), std::nullopt);
  EXPECT_EQ(selector.chooseSaveLocation({.suggestedName = "a.txt"}), std::nullopt);
}

TEST_F(PluginsFileSelection,
       a_suggested_name_that_is_not_a_plain_file_name_is_rejected_before_anything_is_sent) {
  auto& portal = startPortal("answer", {"file:///x"});
  // ".." contains no slash but still names a directory, so looking for separators alone would let
  // it through.
  for (const std::string name : {"../escape.txt", "dir/file.txt", "..", "bad \xff"}) {
    EXPECT_THROW(selector.chooseSaveLocation({.suggestedName = name}), std::invalid_argument) << name;
  }
  EXPECT_TRUE(portal.calls().empty());
}

TEST_F(PluginsFileSelection, an_answer_with_several_paths_for_one_is_an_error) {
  startPortal("answer", {"file:///a", "file:///b"});
  EXPECT_THROW(selector.chooseDirectory({}), std::runtime_error);
}

TEST_F(PluginsFileSelection, a_portal_that_leaves_mid_dialog_fails_the_call) {
  auto& portal = startPortal("vanish");
  // The empty options must pass the name check: an invalid_argument is not a runtime_error and
  // would fail this line.
  EXPECT_THROW(selector.chooseSaveLocation({}), std::runtime_error);
  // The fake quits by itself shortly after its reply, so this confirms that it really left.
  EXPECT_TRUE(portal.waitForExit());
}

}  // namespace
}  // namespace brisk::plugins::file_selection
