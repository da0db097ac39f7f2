// The X11 presenter on a private Xvfb: shared pixels are busy until the server has read them, and a put the
// server refuses counts as read rather than holding every later frame back.

#include "host/x11/x11_presenter.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "host/x11/x11_connection.h"
#include "host/x11/x11_reply.h"
#include "host/x11/x11_window.h"
#include "testing/test_desktop.h"

namespace brisk::x11 {
namespace {

using namespace std::chrono_literals;

/// Hands `presenter` the connection's events until it is no longer busy or `timeout` passes; returns
/// whether it got there.
bool readUntilIdle(Connection& connection, Presenter& presenter, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  xcb_flush(connection.get());
  while (presenter.busy() && std::chrono::steady_clock::now() < deadline) {
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection.get())})
      presenter.handle(*event);
    if (!presenter.busy()) break;
    pollfd watched{xcb_get_file_descriptor(connection.get()), POLLIN, 0};
    poll(&watched, 1, 10);
  }
  return !presenter.busy();
}

TEST(X11Presenter, shared_pixels_are_busy_until_read_and_a_refused_put_counts_as_read) {
  const testing::XvfbServer server;
  setenv("DISPLAY", server.display().c_str(), 1);
  const auto connection = Connection::connectToDisplay();
  ASSERT_TRUE(connection->sharedMemory()) << "Xvfb shares memory unless told otherwise";
  Window window(*connection, {.size = {64, 48}}, {.closeRequested = [] {}});
  window.map("presenter test");
  Presenter presenter(*connection, window.id(), window.depth());
  ASSERT_NE(presenter.pixels({64, 48}), nullptr);
  ASSERT_TRUE(presenter.sharesMemory());

  const PixelRect all{0, 0, 64, 48};
  presenter.present({&all, 1});
  EXPECT_TRUE(presenter.busy()) << "until the server says it has read them";
  EXPECT_TRUE(readUntilIdle(*connection, presenter, 10s)) << "the server's word";

  // Gone behind the presenter's back: the server answers the next put with an error, and no word comes.
  xcb_connection_t* other = xcb_connect(server.display().c_str(), nullptr);
  xcb_destroy_window(other, window.id());
  std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
  xcb_disconnect(other);
  presenter.present({&all, 1});
  EXPECT_TRUE(presenter.busy());
  EXPECT_TRUE(readUntilIdle(*connection, presenter, 10s)) << "the error ends the wait";
}

}  // namespace
}  // namespace brisk::x11
