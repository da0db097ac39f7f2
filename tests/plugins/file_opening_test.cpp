/*
 * Drives the file opener against a fake portal on a test bus and a fake xdg-open on PATH, then
 * checks which of the two was used and with what. The portal's log gives the calls it received,
 * and argv.log gives the arguments of the fallback program. Tests that start no portal, or point
 * the bus address at nothing, exercise the fallback. The others expect the portal to be used or
 * the input to be refused before any call.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <thread>

#include "plugins/file_opening/linux/portal_file_opener.h"
#include "portal_test.h"
#include "scoped_environment.h"

namespace brisk::plugins::file_opening {
namespace {

using ::testing::HasSubstr;

/// A name a shell would mangle: spaces, quotes, globbing, expansion and command separators.
constexpr const char* kAwkwardName = "it's a \"file\"; $(touch pwned) `touch pwned` & *.txt";

/// With a fake xdg-open first on PATH that records its arguments, NUL-separated, to argv.log.
class PluginsFileOpening : public testing::PortalTest {
 protected:
  // The opener member is built before this body changes PATH, so the fallback tests count on PATH
  // being looked up when something is opened, not when the opener is made.
  PluginsFileOpening() {
    const auto bin = scratch() / "bin";
    std::filesystem::create_directories(bin);
    // The script writes argv.tmp and renames it, so argv.log is complete as soon as it exists. An
    // argument cannot contain a NUL, which makes it an unambiguous separator even for names with
    // spaces or newlines.
    testing::writeFile(bin / "xdg-open",
                       "#!/bin/sh\n"
                       "cd \"$(dirname \"$0\")\"\n"
                       "printf '%s\\0' \"$@\" > argv.tmp && mv argv.tmp ../argv.log\n");
    ::chmod((bin / "xdg-open").c_str(), 0755);
    _environment.set("PATH", bin.string() + ":" + std::getenv("PATH"));
  }

  std::filesystem::path argvLog() const { return scratch() / "argv.log"; }

  /// The arguments the fake xdg-open got; empty if it has not run within a few seconds.
  std::vector<std::string> xdgOpenArguments() const {
    // The program may still be starting when the opener returns, so this polls for up to 500 times
    // 10 ms, about five seconds.
    for (int attempt = 0; attempt < 500 && !std::filesystem::exists(argvLog()); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string recorded = testing::readFile(argvLog());
    std::vector<std::string> arguments;
    // Each argument ends in a NUL: "a\0b\0" gives "a" and "b", and a tail without a NUL would be
    // dropped.
    for (std::size_t start = 0, end; (end = recorded.find('\0', start)) != std::string::npos;
         start = end + 1) {
      arguments.push_back(recorded.substr(start, end - start));
    }
    return arguments;
  }

  std::filesystem::path awkwardFile() const {
    const auto file = scratch() / kAwkwardName;
    testing::writeFile(file, "content");
    return file;
  }

  PortalFileOpener opener{kReplyTimeout};

 private:
  testing::ScopedEnvironment _environment;
};

TEST_F(PluginsFileOpening, opens_a_local_file_by_passing_its_descriptor_to_the_portal) {
  auto& portal = startPortal("answer");
  const auto file = awkwardFile();
  EXPECT_EQ(opener.openFile(file), OpenOutcome::opened);
  // The fake logs the path behind the descriptor it received, so this match shows that the
  // descriptor refers to the right file and that the odd name came through unharmed.
  EXPECT_EQ(portal.calls(),
            (std::vector<std::string>{"org.freedesktop.portal.OpenURI.OpenFile " + file.string()}));
  EXPECT_FALSE(std::filesystem::exists(argvLog()));
}

TEST_F(PluginsFileOpening, opens_a_uri_through_the_portal_and_file_uris_as_files) {
  auto& portal = startPortal("answer");
  EXPECT_EQ(opener.openUri("https://example.org/a?b=c&d"), OpenOutcome::opened);
  const auto file = scratch() / "notes.txt";
  testing::writeFile(file, "x");
  EXPECT_EQ(opener.openUri("file://" + file.string()), OpenOutcome::opened);
  const auto calls = portal.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_THAT(calls[0], HasSubstr("OpenURI.OpenURI ('', 'https://example.org/a?b=c&d', {"));
  // The file URI must arrive as a descriptor through OpenFile, not as text through OpenURI.
  EXPECT_EQ(calls[1], "org.freedesktop.portal.OpenURI.OpenFile " + file.string());
}

TEST_F(PluginsFileOpening, reports_a_cancelled_application_chooser) {
  startPortal("cancel");
  EXPECT_EQ(opener.openFile(awkwardFile()), OpenOutcome::cancelled);
  EXPECT_EQ(opener.openUri("mailto:someone@example.org"), OpenOutcome::cancelled);
}

TEST_F(PluginsFileOpening, a_portal_that_fails_is_an_error_and_does_not_fall_back) {
  startPortal("fail");
  // With no xdg-open to find, a fallback would fail at once with an error of its own.
  const auto emptyBin = scratch() / "empty-bin";
  std::filesystem::create_directories(emptyBin);
  testing::ScopedEnvironment environment;
  environment.set("PATH", emptyBin.string());
  try {
    (void)opener.openUri("https://example.org");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    // The whole message is compared, so an error from a failed fallback would not pass for the
    // portal's own.
    EXPECT_EQ(std::string(error.what()), "the desktop could not open https://example.org");
  }
}

TEST_F(PluginsFileOpening, without_a_portal_it_starts_xdg_open_with_the_path_as_one_argument_and_no_shell) {
  const auto file = awkwardFile();
  EXPECT_EQ(opener.openFile(file), OpenOutcome::opened);
  // One element equal to the path means nothing split or expanded it on the way.
  EXPECT_EQ(xdgOpenArguments(), (std::vector<std::string>{file.string()}));
  EXPECT_FALSE(std::filesystem::exists(scratch() / "pwned"));
  // The script changes into bin, so an expansion of "touch pwned" after that would leave its file
  // there and not in the scratch directory.
  EXPECT_FALSE(std::filesystem::exists(scratch() / "bin" / "pwned"));
}

TEST_F(PluginsFileOpening, without_a_session_bus_it_starts_xdg_open_with_the_uri) {
  testing::ScopedEnvironment environment;
  // No socket exists at this path, so connecting itself fails; in the test above the bus is there
  // but nobody owns the portal's name.
  environment.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (scratch() / "no-bus").string());
  const std::string uri = "https://example.org/search?q=a b&x=$(id)";
  EXPECT_EQ(opener.openUri(uri), OpenOutcome::opened);
  EXPECT_EQ(xdgOpenArguments(), (std::vector<std::string>{uri}));
}

TEST_F(PluginsFileOpening, a_missing_file_fails_with_a_clear_error_before_anything_starts) {
  auto& portal = startPortal("answer");
  const auto missing = scratch() / "missing file.txt";
  try {
    (void)opener.openFile(missing);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "cannot open " + missing.string() + ": No such file or directory");
  }
  EXPECT_THROW(opener.openUri("file://" + missing.string()), std::runtime_error);
  // The fake logs each call it receives, so an empty log shows that both attempts failed before
  // reaching it.
  EXPECT_TRUE(portal.calls().empty());
  EXPECT_FALSE(std::filesystem::exists(argvLog()));
}

TEST_F(PluginsFileOpening, file_uris_open_only_on_this_host) {
  auto& portal = startPortal("answer");
  const auto file = scratch() / "notes.txt";
  testing::writeFile(file, "x");
  for (const std::string host : {"", "localhost", "LocalHost"}) {
    EXPECT_EQ(opener.openUri("file://" + host + file.string()), OpenOutcome::opened) << host;
  }
  EXPECT_EQ(portal.calls(),
            std::vector<std::string>(3, "org.freedesktop.portal.OpenURI.OpenFile " + file.string()));

  for (const std::string host : {"otherhost", "example.org", "127.0.0.1", "localhost.example.org"}) {
    const std::string uri = "file://" + host + file.string();
    try {
      (void)opener.openUri(uri);
      // Records the failure and goes on to the next host, where FAIL would leave the test.
      ADD_FAILURE() << uri << " was opened";
    } catch (const std::invalid_argument& error) {
      EXPECT_THAT(error.what(), HasSubstr("\"" + uri + "\""));
    }
  }
  // Still the three calls from the accepted hosts, so none of the refused URIs reached the portal.
  EXPECT_EQ(portal.calls().size(), 3u);
}

TEST_F(PluginsFileOpening, text_that_is_not_a_uri_is_rejected) {
  auto& portal = startPortal("answer");
  // The last text has a scheme but ends in the byte 0xff, which cannot occur in UTF-8.
  for (const std::string text : {"", "no scheme here", "/absolute/path", "https://bad\xff"}) {
    EXPECT_THROW(opener.openUri(text), std::invalid_argument) << text;
  }
  EXPECT_TRUE(portal.calls().empty());
}

}  // namespace
}  // namespace brisk::plugins::file_opening
