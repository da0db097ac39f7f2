#pragma once

// An XSETTINGS manager for window tests, as a desktop session runs one.

#include <filesystem>
#include <memory>
#include <string>

#include "testing/child_process.h"

namespace brisk::testing {

/// xsettingsd on X display `display`, publishing the settings of its configuration (one "Name value" a
/// line, such as "Xft/DPI 196608"), stopped again when this goes away.
class XSettingsDaemon {
 public:
  /// Starts it and waits (bounded) until it manages the screen's settings. Throws std::runtime_error when
  /// it does not get there.
  XSettingsDaemon(const std::string& display, const std::string& settings);
  XSettingsDaemon(const XSettingsDaemon&) = delete;
  XSettingsDaemon& operator=(const XSettingsDaemon&) = delete;
  ~XSettingsDaemon();

  /// Publishes `settings` in place of the current ones (xsettingsd reloads its configuration on SIGHUP).
  void set(const std::string& settings);

 private:
  std::filesystem::path _directory;
  std::unique_ptr<ChildProcess> _process;
};

}  // namespace brisk::testing
