/*
 * Runs real shell and sleep processes to pin down starting, output, environment and the ways a
 * child ends: by itself, by stop, by the destructor, or with the process that started it. The
 * sleeps last 1000 seconds, far beyond the two-minute limit on waits, so a child that is not ended
 * shows up as a failure instead of finishing by chance.
 */
#include "tests/support/child_process.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace brisk::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

/// Only a safety net: every wait below ends as soon as the awaited process does.
constexpr auto kSafetyNet = 2min;

// Going through sh lets a test write redirections, variables and traps as one script.
ChildProcess shell(const std::string& script, const std::vector<EnvironmentChange>& environment = {},
                   ErrorOutput errorOutput = ErrorOutput::captured) {
  return ChildProcess({"/bin/sh", "-c", script}, environment, errorOutput);
}

TEST(ChildProcess, a_program_that_cannot_be_started_is_named_in_the_error) {
  try {
    // The name has no slash, so it is searched for in PATH and not found.
    ChildProcess missing({"brisk-no-such-program", "argument"});
    FAIL() << "started a program that does not exist";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("could not start brisk-no-such-program: No such file or directory"));
  }
}

TEST(ChildProcess, reads_output_and_errors_apart_or_together_and_the_exit_status) {
  const std::string script = "echo out; echo err >&2; echo more; exit 3";
  ChildProcess apart = shell(script);
  EXPECT_EQ(apart.waitForExit(kSafetyNet), 3);
  EXPECT_EQ(apart.standardOutput(), "out\nmore\n");
  EXPECT_EQ(apart.standardError(), "err\n");

  ChildProcess together = shell(script, {}, ErrorOutput::withStandardOutput);
  // Both streams share one pipe here, so lines arrive in the order they were written.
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
  // The form ${NAME-unset} gives "unset" only for a variable that does not exist, which tells
  // removal apart from an empty value.
  ChildProcess child = shell("echo \"$BRISK_TEST_KEPT ${BRISK_TEST_REMOVED-unset} $BRISK_TEST_ADDED\"",
                             {{"BRISK_TEST_REMOVED", std::nullopt}, {"BRISK_TEST_ADDED", "added"}});
  EXPECT_EQ(child.readLine(kSafetyNet), "kept unset added");
  // setenv changed the whole test process, so later tests need this undone.
  unsetenv("BRISK_TEST_KEPT");
  unsetenv("BRISK_TEST_REMOVED");
}

TEST(ChildProcess, stop_asks_first_and_kills_what_ignores_the_request) {
  ChildProcess polite({"sleep", "1000"});
  // sleep does not catch SIGTERM, signal 15, so the status is 143.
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
    // Copied out because the object is gone when the check runs.
    pid = child.pid();
  }
  // Signal 0 delivers nothing and only asks whether the pid exists; a zombie would still count as
  // existing.
  EXPECT_EQ(kill(pid, 0), -1) << "reaped, so not even a zombie is left";
  EXPECT_EQ(errno, ESRCH);
}

// A test that crashes or is killed runs no destructors. Here a forked copy of the test starts the child and
// is killed; this process adopts the orphan, as init would, and sees how it ended.
TEST(ChildProcess, dies_with_the_process_that_started_it_even_when_that_is_killed) {
  // Set before the starter dies, so that the orphan is handed to this process and can be waited
  // for.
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
    // The forked copy must never return into the test runner, so it sleeps here until killed.
    for (;;) pause();
  }
  // With this end closed, a starter that dies early makes the read return 0 instead of blocking.
  close(pidPipe[1]);
  pid_t orphan = 0;
  // Blocks until the pid arrives, so the starter is not killed before its child exists.
  ASSERT_EQ(read(pidPipe[0], &orphan, sizeof orphan), static_cast<ssize_t>(sizeof orphan));
  close(pidPipe[0]);
  kill(starter, SIGKILL);
  ASSERT_EQ(waitpid(starter, nullptr, 0), starter);

  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kSafetyNet;
  pid_t reaped = 0;
  while ((reaped = waitpid(orphan, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  if (reaped == 0) {
    kill(orphan, SIGKILL);
    waitpid(orphan, nullptr, 0);
    FAIL() << "the child outlived the process that started it";
  }
  ASSERT_EQ(reaped, orphan);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The starter got SIGKILL, so SIGTERM here shows that the child received a signal of its own.
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
}  // namespace brisk::testing
