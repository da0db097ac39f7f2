#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/glib_ptr.h"

namespace brisk {

/// A thread running a GLib main context of its own, where the desktop's D-Bus work (the settings portal,
/// the screen-reader bridge) starts and reports back, so that none of it runs on, or waits for, the UI
/// thread. Its asynchronous operations are counted, so that stopping can wait until each cancelled one has
/// reported back (for at most kStopTimeoutMs) before the thread ends; their owners cancel them as they go.
class BusThread {
 public:
  /// How long stop() waits for cancelled operations to report back before giving up on them.
  static constexpr int kStopTimeoutMs = 2000;

  /// `sessionBus`: a connection to the session bus already open, for sessionBus() to hand out; without
  /// one, the first to ask for it opens it.
  explicit BusThread(GObjectPtr<GDBusConnection> sessionBus = nullptr);
  BusThread(const BusThread&) = delete;
  BusThread& operator=(const BusThread&) = delete;
  /// Calls stop() if it was not called.
  ~BusThread();

  /// Runs `task` on the thread. Safe from any thread; tasks given after stop() are dropped.
  void invoke(std::function<void()> task);
  /// Runs `task` on the thread and returns once it has run; for destroying what lives on the thread. Call
  /// from another thread, before stop().
  void invokeAndWait(const std::function<void()>& task);
  /// Waits for the operations under way to report back, then joins the thread. Their owners must have
  /// cancelled them (through invokeAndWait()). Returns whether every one reported back, rather than
  /// being given up after kStopTimeoutMs. Call from the thread that made this object.
  bool stop();

  // On the thread only. `done` never runs once `cancellable` is cancelled, so it may point at the owner of
  // the cancellable.

  /// Calls `method` asynchronously with `parameters` (a floating reference is taken). `done` gets the
  /// reply, or nullptr and the error.
  void call(GDBusConnection* bus, const char* destination, const char* path, const char* interface,
            const char* method, GVariant* parameters, const GVariantType* replyType, GDBusCallFlags flags,
            int timeoutMs, GCancellable* cancellable,
            std::function<void(GVariant* reply, const GError* error)> done);
  /// For an operation that reports back by other means (a GDestroyNotify): counts it until finished.
  void operationStarted() { ++_pending; }
  void operationFinished() { --_pending; }
  /// Opens a connection to the message bus at `address` asynchronously. `done` gets the connection, or
  /// nullptr and the error.
  void connect(const std::string& address, GCancellable* cancellable,
               std::function<void(GObjectPtr<GDBusConnection> bus, const GError* error)> done);
  /// Gives `done` the one connection to the session bus (at sessionBusAddress()) that all work on this
  /// thread shares, opening it at the first ask, so that each of them does not authenticate and greet the
  /// bus again. `done` gets nullptr and the error when it cannot be opened, nullptr alone when there is
  /// no session bus, and runs at once when the connection is open. Closed when the thread stops.
  void sessionBus(GCancellable* cancellable,
                  std::function<void(GObjectPtr<GDBusConnection> bus, const GError* error)> done);

 private:
  struct SessionBusWaiter {
    GObjectPtr<GCancellable> cancellable;
    std::function<void(GObjectPtr<GDBusConnection>, const GError*)> done;
  };

  void run();
  void sessionBusOpened(GObjectPtr<GDBusConnection> bus, const GError* error);

  GMainContext* _context;
  int _pending = 0;        // operations started and not reported back; thread only
  bool _stopping = false;  // thread only
  bool _gaveUp = false;    // thread only, then read after the join
  bool _stopped = false;   // creating thread only
  // Thread only, once the thread runs.
  GObjectPtr<GDBusConnection> _sessionBus;
  GObjectPtr<GCancellable> _sessionBusOpening;  // while it is being opened, for stop() to cancel
  std::vector<SessionBusWaiter> _sessionBusWaiters;
  std::thread _thread;
};

}  // namespace brisk
