/*
 * Runs a private GLib main context on one thread and carries D-Bus calls, new connections and one
 * shared session bus connection on it. Other threads hand work in through invoke(). Each
 * asynchronous operation raises _pending and its callback lowers it, and run() leaves its loop
 * only once stop() has asked for that and the count is zero or the wait was given up. Owners
 * therefore cancel their operations before stop().
 */
#include "host/linux/bus_thread.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "host/linux/session_bus_address.h"

namespace brisk {
namespace {

// Carries a std::function through GLib's single data pointer. deleteTask() frees it both after it
// ran and when the context drops it unrun.
struct Task {
  std::function<void()> run;
};

gboolean runTask(gpointer data) {
  static_cast<Task*>(data)->run();
  return G_SOURCE_REMOVE;
}

void deleteTask(gpointer data) {
  delete static_cast<Task*>(data);
}

bool cancelled(const GError* error) {
  return error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

}  // namespace

// _thread is the last member, so everything run() reads is initialised before the thread starts.
BusThread::BusThread(GObjectPtr<GDBusConnection> sessionBus)
    : _context(g_main_context_new()), _sessionBus(std::move(sessionBus)), _thread([this] { run(); }) {}

BusThread::~BusThread() {
  stop();
  // Tasks invoked after the thread ended are dropped with the context.
  g_main_context_unref(_context);
}

// Called on the bus thread from within its loop, GLib runs the task directly, before this returns;
// from elsewhere it is queued and wakes the loop.
void BusThread::invoke(std::function<void()> task) {
  g_main_context_invoke_full(_context, G_PRIORITY_DEFAULT, runTask, new Task{std::move(task)}, deleteTask);
}

void BusThread::invokeAndWait(const std::function<void()>& task) {
  // The loop has ended by then, so nothing would ever set `done` and the wait below would not
  // return.
  if (_stopped) return;
  std::mutex mutex;
  std::condition_variable condition;
  bool done = false;
  invoke([&] {
    task();
    // Held through the notify, so that the waiter cannot return and destroy the condition variable
    // on its stack while it is being notified.
    const std::lock_guard lock(mutex);
    done = true;
    condition.notify_one();
  });
  std::unique_lock lock(mutex);
  condition.wait(lock, [&] { return done; });
}

bool BusThread::stop() {
  // The destructor calls this again after an explicit stop(); the thread can be joined only once,
  // so the first outcome is repeated.
  if (_stopped) return !_gaveUp;
  _stopped = true;
  // Setting the flag on the thread itself needs no lock, and the queued task wakes a loop that is
  // blocked waiting for events.
  invoke([this] {
    _stopping = true;
    // Its askers have cancelled their own waits; nothing is left to want it.
    if (_sessionBusOpening) g_cancellable_cancel(_sessionBusOpening.get());
    // An operation that never reports back would leave the loop blocked; this source wakes it
    // after 2000 ms and lets it end.
    GSource* timeout = g_timeout_source_new(kStopTimeoutMs);
    g_source_set_callback(
        timeout,
        [](gpointer self) {
          static_cast<BusThread*>(self)->_gaveUp = true;
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
    g_source_attach(timeout, _context);
    g_source_unref(timeout);
  });
  _thread.join();
  return !_gaveUp;
}

void BusThread::run() {
  // GIO delivers a callback to the context that was the thread's default when the operation
  // started, so this must precede any call made here.
  g_main_context_push_thread_default(_context);
  while (!_stopping || (_pending > 0 && !_gaveUp)) g_main_context_iteration(_context, TRUE);
  if (_sessionBus) g_dbus_connection_close(_sessionBus.get(), nullptr, nullptr, nullptr);
  _sessionBus.reset();
  g_main_context_pop_thread_default(_context);
}

void BusThread::call(GDBusConnection* bus, const char* destination, const char* path, const char* interface,
                     const char* method, GVariant* parameters, const GVariantType* replyType,
                     GDBusCallFlags flags, int timeoutMs, GCancellable* cancellable,
                     std::function<void(GVariant* reply, const GError* error)> done) {
  struct Call {
    BusThread* thread;
    std::function<void(GVariant*, const GError*)> done;
  };
  ++_pending;
  g_dbus_connection_call(
      bus, destination, path, interface, method, parameters, replyType, flags, timeoutMs, cancellable,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Call> call(static_cast<Call*>(data));
        GError* rawError = nullptr;
        GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &rawError));
        GErrorPtr error(rawError);
        // Lowered for a cancelled call too, because stop() waits for exactly that report. Only
        // `done` is skipped then, as the owner it points at may be gone.
        --call->thread->_pending;
        if (!cancelled(error.get())) call->done(reply.get(), error.get());
      },
      new Call{this, std::move(done)});
}

void BusThread::connect(const std::string& address, GCancellable* cancellable,
                        std::function<void(GObjectPtr<GDBusConnection> bus, const GError* error)> done) {
  struct Connect {
    BusThread* thread;
    std::function<void(GObjectPtr<GDBusConnection>, const GError*)> done;
  };
  ++_pending;
  g_dbus_connection_new_for_address(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable,
      [](GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Connect> connect(static_cast<Connect*>(data));
        GError* rawError = nullptr;
        GObjectPtr<GDBusConnection> bus(g_dbus_connection_new_for_address_finish(result, &rawError));
        GErrorPtr error(rawError);
        --connect->thread->_pending;
        if (!cancelled(error.get())) connect->done(std::move(bus), error.get());
      },
      new Connect{this, std::move(done)});
}

void BusThread::sessionBus(GCancellable* cancellable,
                           std::function<void(GObjectPtr<GDBusConnection> bus, const GError* error)> done) {
  if (_sessionBus) {
    // Each asker gets a reference of its own, so dropping it leaves the shared one in place.
    done(GObjectPtr<GDBusConnection>(G_DBUS_CONNECTION(g_object_ref(_sessionBus.get()))), nullptr);
    return;
  }
  // Queued before the address is looked up, because sessionBusOpened() may run just below and
  // answers only those in the list. `cancellable` must not be null, as g_object_ref() needs an
  // object.
  _sessionBusWaiters.push_back(
      {GObjectPtr<GCancellable>(G_CANCELLABLE(g_object_ref(cancellable))), std::move(done)});
  if (_sessionBusOpening) return;  // the first ask's opening serves this one too
  const auto address = sessionBusAddress();
  if (!address) {
    sessionBusOpened(nullptr, nullptr);
    return;
  }
  // The opening has its own cancellable, so one asker cancelling does not take the connection from
  // the others. When stop() cancels it, connect() skips the callback and the remaining waiters are
  // not called.
  _sessionBusOpening.reset(g_cancellable_new());
  connect(*address, _sessionBusOpening.get(), [this](GObjectPtr<GDBusConnection> bus, const GError* error) {
    sessionBusOpened(std::move(bus), error);
  });
}

void BusThread::sessionBusOpened(GObjectPtr<GDBusConnection> bus, const GError* error) {
  // On failure nothing is kept, so that a later ask tries again.
  _sessionBus = std::move(bus);
  _sessionBusOpening.reset();
  // The list is emptied before any callback runs, so a `done` that asks again after a failure
  // queues for a new attempt instead of changing the vector being walked.
  for (SessionBusWaiter& waiter : std::exchange(_sessionBusWaiters, {})) {
    // Asked for each waiter in turn, so a cancellation made by an earlier `done` is honoured.
    if (g_cancellable_is_cancelled(waiter.cancellable.get())) continue;
    GObjectPtr<GDBusConnection> shared(_sessionBus ? G_DBUS_CONNECTION(g_object_ref(_sessionBus.get()))
                                                   : nullptr);
    waiter.done(std::move(shared), error);
  }
}

}  // namespace brisk
