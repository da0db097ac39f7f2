#include "host/atspi/atspi_bridge.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "host/atspi/accessibility_status.h"
#include "host/atspi/bridge_session.h"
#include "host/atspi/bus_thread.h"
#include "host/linux/session_bus_address.h"

namespace brisk {
namespace {

// The switch other toolkits honour too, for users who want no accessibility bridge at all.
bool switchedOffByEnvironment() {
  const char* value = std::getenv("NO_AT_BRIDGE");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

AtspiBridge::AtspiBridge(ViewTree& tree) : _tree(tree), _alive(std::make_shared<int>(0)) {
  if (switchedOffByEnvironment()) return;
  const auto sessionAddress = sessionBusAddress();
  if (!sessionAddress) return;

  const auto onUiThread = [this](auto task) {
    _tree.scheduler().postFromAnyThread([alive = std::weak_ptr<int>(_alive), task = std::move(task)] {
      if (!alive.expired()) task();
    });
  };
  atspi::BridgeSession::Ui ui{
      .setSemanticsOn = [this, onUiThread](bool on) { onUiThread([this, on] { setSemanticsOn(on); }); },
      .requests = {
          .press =
              [this, onUiThread](SemanticsId id) {
                onUiThread([this, id] { _tree.performAction(id, SemanticAction::press); });
              },
          .focus = [this, onUiThread](SemanticsId id) { onUiThread([this, id] { _tree.focusNode(id); }); },
      },
  };
  _thread = std::make_unique<atspi::BusThread>();
  _thread->invoke([this, address = *sessionAddress, ui = std::move(ui)] {
    _session = new atspi::BridgeSession(*_thread, address, ui);
  });
}

AtspiBridge::~AtspiBridge() {
  if (!_thread) return;
  _tree.disableSemantics();
  _thread->stop([this] { delete _session; });
}

void AtspiBridge::setWindowGeometry(const atspi::WindowGeometry& geometry) {
  if (!_thread || geometry == _geometry) return;
  _geometry = geometry;
  _thread->invoke([this, geometry] { _session->setGeometry(geometry); });
}

void AtspiBridge::setSemanticsOn(bool on) {
  if (!on) {
    _tree.disableSemantics();
    return;
  }
  _tree.enableSemantics([this](const SemanticsUpdate& update) {
    _thread->invoke([this, update] { _session->update(update); });
  });
}

}  // namespace brisk
