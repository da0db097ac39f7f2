#include "testing/nested_sway.h"

#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "testing/child_process.h"
#include "testing/temporary_directory.h"

namespace brisk::testing {

NestedSway::NestedSway(const std::string& xDisplay, Options options) : NestedCompositor("sway") {
  const int width = options.width * options.scale;
  const int height = options.height * options.scale;
  // Nothing beyond what the tests need: without a bar or a wallpaper, sway's own background shows where no
  // window is, and without borders a lone window's tile is the whole output.
  const std::filesystem::path config = runtimeDirectory() / "config";
  const std::string mode = std::to_string(width) + "x" + std::to_string(height);
  writeFile(config,
            "xwayland disable\n"
            "default_border none\n"
            "output * resolution " +
                mode + " scale " + std::to_string(options.scale) + "\n");
  // sway refuses to run as root. There it runs in a user namespace of its own, where it is nobody and
  // still reaches the root-owned runtime directory and X socket as their owner.
  std::vector<std::string> argv{"sway", "--config", config.string()};
  if (geteuid() == 0) argv.insert(argv.begin(), {"unshare", "--user"});
  start(xDisplay,
        {.argv = argv,
         .environment = {{"WLR_BACKENDS", "x11"}, {"WLR_RENDERER", "pixman"}, {"WAYLAND_DEBUG", "server"}},
         // Found as the new window: its title is no help, as wlroots sets it with atoms that it only
         // looks up, and which a fresh X server may not have yet.
         .width = width,
         .height = height});
}

std::string NestedSway::command(const std::string& command) const {
  return message({"--", command});
}

std::string NestedSway::tree() const {
  return message({"--type", "get_tree"});
}

std::string NestedSway::message(const std::vector<std::string>& arguments) const {
  std::optional<std::filesystem::path> socket;
  for (const std::string& name : sortedNames(runtimeDirectory())) {
    if (name.starts_with("sway-ipc.")) socket = runtimeDirectory() / name;
  }
  if (!socket) throw std::runtime_error("sway has no IPC socket: " + log());
  std::vector<std::string> argv{"swaymsg"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ChildProcess swaymsg(argv, {{"SWAYSOCK", socket->string()}});
  if (swaymsg.waitForExit(std::chrono::seconds(10)) != 0) {
    throw std::runtime_error("sway did not answer swaymsg " + arguments.back() + ": " +
                             swaymsg.standardOutput() + swaymsg.standardError());
  }
  return swaymsg.standardOutput();
}

}  // namespace brisk::testing
