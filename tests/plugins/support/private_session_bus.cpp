/*
 * Starts a dbus-daemon, takes its address from the first line it prints and points
 * DBUS_SESSION_BUS_ADDRESS at it.
 */
#include "private_session_bus.h"

#include <stdexcept>

#include "testing/test_desktop.h"

namespace brisk::testing {

PrivateSessionBus::PrivateSessionBus() {
  _daemon = std::make_unique<ChildProcess>(
      std::vector<std::string>{"dbus-daemon", "--nofork", "--print-address=1",
                               "--config-file=" BRISK_TEST_BUS_CONFIG},
      std::vector<EnvironmentChange>{}, ChildOptions{.error = Stream::inherited});
  std::optional<std::string> address = _daemon->readLine(std::chrono::seconds(10));
  if (!address || address->empty()) throw std::runtime_error("dbus-daemon printed no address");
  _address = *address;
  _environment.set("DBUS_SESSION_BUS_ADDRESS", _address);
}

PrivateSessionBus::~PrivateSessionBus() {
  // Members outlive this body, so the address is still readable; afterwards the variable is
  // restored before the daemon is released.
  removeBusSocket(_address);
}

}  // namespace brisk::testing
