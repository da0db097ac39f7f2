/*
 * Starts real programs, mostly small /bin/sh scripts, through ChildProcess and checks what the
 * parent can see of them: exit status, captured text, environment, stream routing and how they
 * end. Most tests build the child with shell(), then read or wait with kSafetyNet as the limit;
 * those about stopping also use signals, process groups and /proc. A child ended by a signal is
 * expected to report 128 plus the signal number, so SIGTERM gives 143. Some tests change the test
 * process itself: the environment changes are undone at the end of their test, while the subreaper
 * setting stays.
 */
#include "testing/child_process.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "testing/temporary_directory.h"

namespace brisk::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

/// Only a safety net: every wait below ends as soon as the awaited process does.
constexpr auto kSafetyNet = 2min;

ChildProcess shell(const std::string& script, const std::vector<EnvironmentChange>& environment = {},
                   ChildOptions options = {}) {
  // The temporary is returned directly, so it is built in the caller's variable without a copy or
  // move.
  return ChildProcess({"/bin/sh", "-c", script}, environment, options);
}

/// Whether `pid` is a process that has not ended: neither gone nor a zombie.
bool alive(pid_t pid) {
  // A process that has been reaped has no stat file, so the open fails and the read below yields
  // false.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The state letter follows the parenthesised command name: in "42 (sleep) S 1" the match is at
  // index 9 and the letter at 11.
  const auto state = line.find(") ");
  return state != std::string::npos && line.at(state + 2) != 'Z';
}

TEST(ChildProcess, a_program_that_cannot_be_started_is_named_in_the_error) {
  try {
    ChildProcess missing({"brisk-no-such-program", "argument"});
    FAIL() << "started a program that does not exist";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("could not start brisk-no-such-program: No such file or directory"));
  }
}

TEST(ChildProcess, finds_programs_on_the_path_as_it_starts_them) {
  const TemporaryDirectory directory;
  writeFile(directory.path() / "program", "#!/bin/sh\n");
  std::filesystem::permissions(directory.path() / "program", std::filesystem::perms::owner_all);
  writeFile(directory.path() / "text", "");
  std::filesystem::create_directory(directory.path() / "folder");
  // Copied into a string because setenv below may invalidate the pointer getenv returned.
  const std::string saved = getenv("PATH");
  // The missing first directory shows that the search goes on to later entries.
  setenv("PATH", ("/nowhere:" + directory.path().string()).c_str(), 1);
  // These are EXPECT, not ASSERT, so a failed check still reaches the line that restores PATH.
  EXPECT_TRUE(isOnPath("program"));
  EXPECT_FALSE(isOnPath("text")) << "not executable";
  // Directories normally carry execute permission too, so testing that bit alone would accept this
  // one.
  EXPECT_FALSE(isOnPath("folder")) << "a directory";
  EXPECT_FALSE(isOnPath("sh")) << "only PATH is searched";
  setenv("PATH", saved.c_str(), 1);
}

TEST(ChildProcess, reads_output_and_errors_apart_or_together_and_the_exit_status) {
  const std::string script = "echo out; echo err >&2; echo more; exit 3";
  ChildProcess apart = shell(script);
  EXPECT_EQ(apart.waitForExit(kSafetyNet), 3);
  EXPECT_EQ(apart.standardOutput(), "out\nmore\n");
  EXPECT_EQ(apart.standardError(), "err\n");

  // Sharing one stream keeps the order of the writes, which two separate captures cannot show.
  ChildProcess together = shell(script, {}, {.error = Stream::withStandardOutput});
  EXPECT_EQ(together.readLine(kSafetyNet), "out");
  EXPECT_EQ(together.readLine(kSafetyNet), "err");
  EXPECT_EQ(together.readLine(kSafetyNet), "more");
  EXPECT_EQ(together.readLine(kSafetyNet), std::nullopt) << "the output ended";
  EXPECT_EQ(together.waitForExit(kSafetyNet), 3);
  EXPECT_EQ(together.standardOutput(), "") << "lines read are taken out";
}

TEST(ChildProcess, starts_with_this_environment_changed_by_the_given_entries) {
  setenv("BRISK_TEST_KEPT", "kept", 1);
  setenv("BRISK_TEST_REMOVED", "present", 1);
  // The form ${NAME-unset} substitutes only when the variable is absent, so a variable merely set
  // to empty would print a blank and fail.
  ChildProcess child = shell("echo \"$BRISK_TEST_KEPT ${BRISK_TEST_REMOVED-unset} $BRISK_TEST_ADDED\"",
                             {{"BRISK_TEST_REMOVED", std::nullopt}, {"BRISK_TEST_ADDED", "added"}});
  EXPECT_EQ(child.readLine(kSafetyNet), "kept unset added");
  unsetenv("BRISK_TEST_KEPT");
  unsetenv("BRISK_TEST_REMOVED");
}

// Each script reports on standard error (or, when that is the stream under test, on standard output) what
// became of the stream it was given.
TEST(ChildProcess, gives_the_child_the_hostile_standard_streams_asked_for) {
  struct Case {
    const char* name;
    ChildOptions options;
    const char* script;
    const char* output;
    const char* error;
  };
  // Each script ends with a successful command, so the exit status is 0 even where the write under
  // test fails; that failure shows up as the printed "1". The 2>/dev/null drops the shell's own
  // complaint, leaving just the status on standard error. A stream that is not captured is
  // expected to read back as empty.
  const Case cases[] = {
      {"stdin closed",
       {.input = Stream::closed},
       "[ -e /proc/self/fd/0 ] || echo closed >&2",
       "",
       "closed\n"},
      {"stdout closed",
       {.output = Stream::closed},
       "[ -e /proc/self/fd/1 ] || echo closed >&2",
       "",
       "closed\n"},
      {"stdout /dev/full", {.output = Stream::full}, "printf x 2>/dev/null; echo $? >&2", "", "1\n"},
      // Ignored, SIGPIPE lets the write fail instead of ending the shell.
      {"stdout a broken pipe",
       {.output = Stream::brokenPipe},
       "trap '' PIPE; printf x 2>/dev/null; echo $? >&2",
       "",
       "1\n"},
      {"stderr /dev/full", {.error = Stream::full}, "printf x >&2; echo $?", "1\n", ""},
      {"stderr inherited, stdout captured", {.error = Stream::inherited}, "echo out", "out\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildProcess child = shell(c.script, {}, c.options);
    EXPECT_EQ(child.waitForExit(kSafetyNet), 0);
    EXPECT_EQ(child.standardOutput(), c.output);
    EXPECT_EQ(child.standardError(), c.error);
  }
}

// A server's log: both streams in the order written, after what the file held.
TEST(ChildProcess, appends_output_and_errors_to_the_file_asked_for) {
  const TemporaryDirectory directory;
  const std::filesystem::path log = directory.path() / "server.log";
  writeFile(log, "before\n");
  // The two streams must share the end of the file: with separate offsets, "err" would overwrite
  // "out".
  ChildProcess child = shell("echo out; echo err >&2; echo more", {},
                             {.output = Stream::file, .error = Stream::file, .file = log});
  EXPECT_EQ(child.waitForExit(kSafetyNet), 0);
  EXPECT_EQ(readFile(log), "before\nout\nerr\nmore\n");
  EXPECT_EQ(child.standardOutput(), "");
  EXPECT_EQ(child.standardError(), "");
}

TEST(ChildProcess, refuses_streams_routed_where_they_cannot_go) {
  // std::invalid_argument is not a std::runtime_error, so a handler for programs that fail to
  // start does not catch these mistakes of the caller.
  EXPECT_THROW(ChildProcess({"true"}, {}, {.input = Stream::captured}), std::invalid_argument);
  EXPECT_THROW(ChildProcess({"true"}, {}, {.input = Stream::file, .file = "/dev/null"}),
               std::invalid_argument);
  EXPECT_THROW(ChildProcess({"true"}, {}, {.error = Stream::file}), std::invalid_argument) << "no path";
  EXPECT_THROW(ChildProcess({"true"}, {}, {.output = Stream::inherited, .error = Stream::withStandardOutput}),
               std::invalid_argument);
}

// A program killed outright cannot pass SIGTERM on to what it started; its process group takes all.
TEST(ChildProcess, in_a_group_of_its_own_stop_ends_what_the_child_started) {
  // The ignored SIGTERM is inherited by the background sleep, so neither process ends on request.
  // The echo reports the helper's pid, and wait keeps the shell running as group leader.
  ChildProcess child = shell("trap '' TERM; sleep 1000 & echo $!; wait", {}, {.ownProcessGroup = true});
  const std::optional<std::string> line = child.readLine(kSafetyNet);
  ASSERT_TRUE(line);
  const pid_t helper = std::stoi(*line);
  EXPECT_EQ(getpgid(child.pid()), child.pid());
  EXPECT_EQ(getpgid(helper), child.pid());

  EXPECT_EQ(child.stop(0ms), 128 + SIGKILL) << "the shell and its helper ignore the request";
  // The helper is the shell's child, not this process's, so waitpid cannot follow it and /proc is
  // polled. A zombie counts as ended, since reaping it is up to whichever process adopts it.
  const auto deadline = std::chrono::steady_clock::now() + kSafetyNet;
  while (alive(helper) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_FALSE(alive(helper)) << "the child's helper outlived it";
}

TEST(ChildProcess, stop_asks_first_and_kills_what_ignores_the_request) {
  ChildProcess polite({"sleep", "1000"});
  EXPECT_EQ(polite.stop(kSafetyNet), 128 + SIGTERM);

  // The shell ignores SIGTERM and so does the sleep it becomes; "ready" says the trap is set.
  ChildProcess stubborn = shell("trap '' TERM; echo ready; exec sleep 1000");
  ASSERT_EQ(stubborn.readLine(kSafetyNet), "ready");
  EXPECT_EQ(stubborn.stop(0ms), 128 + SIGKILL);
  EXPECT_FALSE(stubborn.isRunning());
}

TEST(ChildProcess, the_destructor_leaves_no_process_behind) {
  pid_t pid = 0;
  {
    ChildProcess child({"sleep", "1000"});
    pid = child.pid();
  }
  // Signal 0 delivers nothing and only looks the process up. It would still succeed for a zombie,
  // so ESRCH proves that the destructor also waited for the child.
  EXPECT_EQ(kill(pid, 0), -1) << "reaped, so not even a zombie is left";
  EXPECT_EQ(errno, ESRCH);
}

// A test that crashes or is killed runs no destructors. Here a forked copy of the test starts the child and
// is killed; this process adopts the orphan, as init would, and sees how it ended.
TEST(ChildProcess, dies_with_the_process_that_started_it_even_when_that_is_killed) {
  // Must be set before the starter dies; otherwise the orphan goes to another process and the
  // waitpid calls on it fail.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int pidPipe[2];
  ASSERT_EQ(pipe(pidPipe), 0);
  const pid_t starter = fork();
  ASSERT_GE(starter, 0);
  if (starter == 0) {
    close(pidPipe[0]);
    ChildProcess child({"sleep", "1000"});
    const pid_t pid = child.pid();
    (void)!write(pidPipe[1], &pid, sizeof pid);
    // Never returns, so the forked copy neither runs the child's destructor nor goes on into the
    // remaining tests.
    for (;;) pause();
  }
  // With this copy of the write end open, the read below would block forever if the starter died
  // before writing.
  close(pidPipe[1]);
  pid_t orphan = 0;
  ASSERT_EQ(read(pidPipe[0], &orphan, sizeof orphan), static_cast<ssize_t>(sizeof orphan));
  close(pidPipe[0]);
  kill(starter, SIGKILL);
  ASSERT_EQ(waitpid(starter, nullptr, 0), starter);

  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kSafetyNet;
  pid_t reaped = 0;
  // WNOHANG gives 0 while the orphan runs and its pid once it has ended; -1 also leaves the loop
  // and fails the comparison with orphan below.
  while ((reaped = waitpid(orphan, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  if (reaped == 0) {
    // Cleans up before failing, so that the sleep does not linger after the test.
    kill(orphan, SIGKILL);
    waitpid(orphan, nullptr, 0);
    FAIL() << "the child outlived the process that started it";
  }
  ASSERT_EQ(reaped, orphan);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The starter was ended with SIGKILL, so SIGTERM here shows that the child got a signal of its
  // own when its parent died.
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
}  // namespace brisk::testing
