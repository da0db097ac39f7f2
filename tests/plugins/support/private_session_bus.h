#pragma once

#include <memory>
#include <string>

#include "scoped_environment.h"
#include "testing/child_process.h"

namespace brisk::testing {

/// A dbus-daemon of this test's own, with no activatable services, set as DBUS_SESSION_BUS_ADDRESS
/// for as long as it lives.
class PrivateSessionBus {
 public:
  PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
  ~PrivateSessionBus();

  const std::string& address() const { return _address; }

 private:
  std::unique_ptr<ChildProcess> _daemon;
  std::string _address;
  ScopedEnvironment _environment;
};

}  // namespace brisk::testing
