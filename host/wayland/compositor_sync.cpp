/*
 * Queues a wl_display.sync request behind everything already sent and pumps the connection until
 * the answer sets a flag, the deadline passes or the connection fails. The compositor handles
 * requests in order, so the answer proves that the earlier ones were handled. Each turn dispatches
 * the private queue, flushes, then polls and reads.
 */
#include "host/wayland/compositor_sync.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>

namespace brisk {
namespace {

void handled(void* data, wl_callback*, std::uint32_t) {
  *static_cast<bool*>(data) = true;
}
constexpr wl_callback_listener kHandledListener{handled};

}  // namespace

bool syncWithCompositor(wl_display* display, std::chrono::milliseconds bound) {
  // The answer comes on a queue of its own, so that nothing else is dispatched meanwhile.
  wl_event_queue* queue = wl_display_create_queue(display);
  // The callback inherits its queue from the wrapper, so its answer cannot land on the default
  // queue first.
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  wl_callback* callback = wl_display_sync(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  bool done = false;
  wl_callback_add_listener(callback, &kHandledListener, &done);

  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done) {
    // Once this returns 0, the read must be done or cancelled, or other reading threads would wait
    // for it.
    if (wl_display_prepare_read_queue(display, queue) != 0) {
      if (wl_display_dispatch_queue_pending(display, queue) < 0) break;
      continue;
    }
    // EAGAIN means the socket is full: the poll below then also waits for room, and the next turn
    // flushes the rest.
    const bool flushed = wl_display_flush(display) >= 0;
    if (!flushed && errno != EAGAIN) {
      wl_display_cancel_read(display);
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      wl_display_cancel_read(display);
      break;
    }
    pollfd watched{wl_display_get_fd(display), static_cast<short>(POLLIN | (flushed ? 0 : POLLOUT)), 0};
    poll(&watched, 1, static_cast<int>(left.count()));
    if ((watched.revents & (POLLIN | POLLERR | POLLHUP)) == 0) {
      wl_display_cancel_read(display);
      continue;
    }
    if (wl_display_read_events(display) < 0) break;
  }
  wl_callback_destroy(callback);
  wl_event_queue_destroy(queue);
  return done;
}

}  // namespace brisk
