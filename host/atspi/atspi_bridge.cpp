/*
 * Links the view tree on the UI thread with a BridgeSession on the bus thread. Window geometry,
 * semantics updates and keys go to the session through _thread; presses, focus requests, key
 * answers and the on/off switch come back as tasks posted through uiPoster(). Semantics and key
 * listening start only when the session calls setSemanticsOn. Without a session, _session stays
 * null.
 */
#include "host/atspi/atspi_bridge.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "host/atspi/bridge_session.h"
#include "host/linux/bus_thread.h"
#include "host/linux/session_bus_address.h"

namespace brisk {
namespace {

// The switch other toolkits honour too, for users who want no accessibility bridge at all.
bool switchedOffByEnvironment() {
  const char* value = std::getenv("NO_AT_BRIDGE");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

AtspiBridge::AtspiBridge(ViewTree& tree, BusThread& thread, std::chrono::milliseconds keyTimeout)
    : _tree(tree),
      _thread(thread),
      _alive(std::make_shared<int>(0)),
      _keys(tree.scheduler(), keyTimeout,
            [this](const DeviceKey& key, std::function<void(atspi::KeyAnswer)> answered) {
              sendKey(key, std::move(answered));
            }) {
  if (switchedOffByEnvironment()) return;
  if (!sessionBusAddress()) return;

  // These may run after the bridge is gone (a call GIO had queued): only the posted tasks touch it.
  const UiPoster post = uiPoster();
  // Each callback carries its own copy of post and may run on the bus thread. The captured this is
  // used only inside the posted task, after the check that the bridge is alive.
  atspi::BridgeSession::Ui ui{
      .setSemanticsOn = [this, post](bool on) { post([this, on] { setSemanticsOn(on); }); },
      .requests = {
          .press =
              [this, post](SemanticsId id) {
                post([this, id] { _tree.performAction(id, SemanticAction::press); });
              },
          .focus = [this, post](SemanticsId id) { post([this, id] { _tree.focusNode(id); }); },
      },
  };
  // Waiting is required: the lambda captures the local ui by reference, and _session must be set
  // before the constructor returns.
  _thread.invokeAndWait([&] {
    _session = new atspi::BridgeSession(_thread, std::move(ui), static_cast<int>(keyTimeout.count()));
  });
}

AtspiBridge::~AtspiBridge() {
  if (_session == nullptr) return;
  // Semantics go off first, so that the update callback, which captures this and queues work on
  // _session, is stopped before the session is deleted.
  _tree.disableSemantics();
  _thread.invokeAndWait([this] { delete _session; });
}

AtspiBridge::UiPoster AtspiBridge::uiPoster() {
  // The scheduler outlives the bus thread's work; the bridge may not.
  return [&scheduler = _tree.scheduler(), alive = std::weak_ptr<int>(_alive)](std::function<void()> task) {
    // The check runs on the UI thread, where the bridge is also destroyed, so it cannot vanish
    // between the check and the task.
    scheduler.postFromAnyThread([alive, task = std::move(task)] {
      if (!alive.expired()) task();
    });
  };
}

void AtspiBridge::setWindowGeometry(const WindowGeometry& geometry) {
  if (_session == nullptr || geometry == _geometry) return;
  _geometry = geometry;
  _thread.invoke([session = _session, geometry] { session->setGeometry(geometry); });
}

void AtspiBridge::offerKey(const DeviceKey& key, std::function<void()> deliver) {
  _keys.offer(key, std::move(deliver));
}

void AtspiBridge::sendKey(const DeviceKey& key, std::function<void(atspi::KeyAnswer)> answered) {
  _thread.invoke([post = uiPoster(), session = _session, key, answered = std::move(answered)] {
    // The answer arrives on the bus thread and hops back to the UI thread; if the bridge is gone
    // by then, it is dropped.
    session->offerKey(
        key, [post, answered](atspi::KeyAnswer answer) { post([answered, answer] { answered(answer); }); });
  });
}

void AtspiBridge::setSemanticsOn(bool on) {
  _keys.setListening(on);
  if (!on) {
    _tree.disableSemantics();
    return;
  }
  _tree.enableSemantics([this](const SemanticsUpdate& update) {
    // The update is captured by copy, because the reference need not outlive this callback while
    // the bus thread reads it later.
    _thread.invoke([session = _session, update] { session->update(update); });
  });
}

}  // namespace brisk
