#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "fake_portal.h"
#include "private_session_bus.h"
#include "testing/temporary_directory.h"

namespace brisk::testing {

/// A private session bus per test, on which a test may start the fake portal.
class PortalTest : public ::testing::Test {
 protected:
  /// Only a safety net: a working portal answers long before it however busy the machine is.
  static constexpr std::chrono::milliseconds kReplyTimeout{std::chrono::minutes(2)};
  /// For a portal that never replies, where waiting is the behaviour under test and no load can shorten
  /// it; short, so that test is quick.
  static constexpr std::chrono::milliseconds kSilentPortalTimeout{100};

  FakePortal& startPortal(const std::string& mode, const std::vector<std::string>& uris = {}) {
    _portal = std::make_unique<FakePortal>(_directory.path() / "portal.log", mode, uris);
    return *_portal;
  }

  const std::filesystem::path& scratch() const { return _directory.path(); }

 private:
  TemporaryDirectory _directory;
  PrivateSessionBus _bus;
  std::unique_ptr<FakePortal> _portal;
};

}  // namespace brisk::testing
