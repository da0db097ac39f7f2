// What GLib and the libraries on it say reaches the console as the program's own lines.

#include "host/glib_messages.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace brisk {
namespace {

TEST(GLibMessages, come_out_as_one_line_each_starting_with_the_programs_name_and_the_library) {
  unsetenv("G_MESSAGES_DEBUG");
  printGLibMessagesAsOwnLines();
  ::testing::internal::CaptureStderr();
  g_log("GLib-GIO", G_LOG_LEVEL_WARNING, "a warning\nover two lines");
  g_log("Pango", G_LOG_LEVEL_MESSAGE, "a message");
  g_log(nullptr, G_LOG_LEVEL_CRITICAL, "no library named");
  g_log("Pango", G_LOG_LEVEL_DEBUG, "a debug message nobody asked for");
  g_log("Pango", G_LOG_LEVEL_INFO, "nor this");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "brisk: GLib-GIO: a warning over two lines\n"
            "brisk: Pango: a message\n"
            "brisk: no library named\n");
}

}  // namespace
}  // namespace brisk
