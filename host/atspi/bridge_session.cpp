/*
 * Follows the accessibility bus through its life: a status change drops the old server and starts
 * an asynchronous connect, whose callback builds the new AccessibleServer. The latest snapshot and
 * geometry are kept here, not only in the server, so those that arrive before the connection are
 * handed over once it stands. Each server is embedded once, right after its first update.
 */
#include "host/atspi/bridge_session.h"

#include <cstdio>
#include <utility>

#include "host/atspi/device_event_controller.h"
#include "host/linux/bus_thread.h"

namespace brisk::atspi {

BridgeSession::BridgeSession(BusThread& thread, Ui ui, int keyTimeoutMs)
    : _thread(thread),
      _ui(std::move(ui)),
      _keyTimeoutMs(keyTimeoutMs),
      _status(thread, [this](std::optional<std::string> address) { statusChanged(std::move(address)); }) {}

BridgeSession::~BridgeSession() {
  // The "closed" handler holds a raw pointer to this session, so it must be off the bus before the
  // members go.
  disconnect();
}

void BridgeSession::statusChanged(std::optional<std::string> address) {
  // Also runs when one address replaces another, so two servers never exist side by side.
  disconnect();
  _ui.setSemanticsOn(address.has_value());
  if (!address) {
    // With semantics off no new trees are due, so the kept one would go stale. A change from one
    // address to another keeps it for the next server.
    _snapshot.reset();
    return;
  }
  // Each attempt gets a new cancellable, because one that was cancelled stays cancelled.
  _connecting.reset(g_cancellable_new());
  _thread.connect(*address, _connecting.get(), [this](GObjectPtr<GDBusConnection> bus, const GError* error) {
    if (!bus) {
      std::fprintf(stderr, "brisk: screen readers will not find this application: %s\n", error->message);
      _ui.setSemanticsOn(false);
      return;
    }
    connected(std::move(bus));
  });
}

void BridgeSession::connected(GObjectPtr<GDBusConnection> bus) {
  // Must come before the bus is moved into the server, which leaves `bus` empty. The id is kept
  // for disconnect().
  _closedHandler = g_signal_connect(bus.get(), "closed",
                                    G_CALLBACK(+[](GDBusConnection*, gboolean, GError*, gpointer self) {
                                      auto& session = *static_cast<BridgeSession*>(self);
                                      session.disconnect();
                                      session._ui.setSemanticsOn(false);
                                    }),
                                    this);
  _server = std::make_unique<AccessibleServer>(_thread, std::move(bus), _ui.requests);
  // Geometry goes in before the tree, so that the first positions are worked out with it.
  _server->setGeometry(_geometry);
  // The registry hears of the application once it has something to show.
  if (_snapshot) update({_snapshot, {}});
}

void BridgeSession::disconnect() {
  if (_connecting) g_cancellable_cancel(_connecting.get());
  _connecting.reset();
  // The handler id belongs to this server's bus, so it is removed before the server is reset.
  if (_server) g_signal_handler_disconnect(_server->bus(), _closedHandler);
  _server.reset();
  _closedHandler = 0;
  _embedded = false;
}

void BridgeSession::update(const SemanticsUpdate& update) {
  // Stored even with no server, for connected() to replay.
  _snapshot = update.snapshot;
  if (!_server) return;
  _server->update(update);
  if (!_embedded) {
    _embedded = true;
    _server->embed();
  }
}

void BridgeSession::offerKey(const DeviceKey& key, std::function<void(KeyAnswer answer)> done) {
  // With no bus the answer comes at once, before this call returns, so the key isn't held up.
  if (!_server) return done(KeyAnswer::passed);
  notifyKeyListeners(_thread, _server->bus(), key, _keyTimeoutMs, std::move(done));
}

void BridgeSession::setGeometry(const WindowGeometry& geometry) {
  _geometry = geometry;
  if (_server) _server->setGeometry(geometry);
}

}  // namespace brisk::atspi
