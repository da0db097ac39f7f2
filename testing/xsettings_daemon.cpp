/*
 * Runs xsettingsd on a configuration file in a fresh directory. Changing the settings means
 * rewriting that file and signalling the process.
 */
#include "testing/xsettings_daemon.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "testing/test_desktop.h"
#include "testing/x_connection.h"

namespace brisk::testing {
namespace {

using namespace std::chrono_literals;

// The temporary stream closes at the end of the statement, so the file is complete before the
// daemon is started or signalled.
void writeSettings(const std::filesystem::path& file, const std::string& settings) {
  std::ofstream(file, std::ios::trunc) << settings << "\n";
}

}  // namespace

XSettingsDaemon::XSettingsDaemon(const std::string& display, const std::string& settings) {
  std::string pattern = (std::filesystem::temp_directory_path() / "brisk-xsettings-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("could not make a directory for xsettingsd");
  _directory = pattern;
  writeSettings(_directory / "xsettingsd.conf", settings);
  _process = std::make_unique<ChildProcess>(
      std::vector<std::string>{"xsettingsd", "-c", (_directory / "xsettingsd.conf").string()},
      std::vector<EnvironmentChange>{{"DISPLAY", display}}, ChildOptions{.error = Stream::inherited});
  XConnection x(display);
  // A settings manager owns this selection for screen 0, so an owner means it is ready.
  const Atom selection = XInternAtom(x.display(), "_XSETTINGS_S0", False);
  if (!waitUntil([&] { return XGetSelectionOwner(x.display(), selection) != None; }, 10s))
    throw std::runtime_error("xsettingsd did not take the screen's settings");
}

XSettingsDaemon::~XSettingsDaemon() {
  // The process goes before the configuration it reads.
  _process.reset();
  std::filesystem::remove_all(_directory);
}

void XSettingsDaemon::set(const std::string& settings) {
  writeSettings(_directory / "xsettingsd.conf", settings);
  // Does not wait for the reload; callers must wait for its effect.
  kill(_process->pid(), SIGHUP);
}

}  // namespace brisk::testing
