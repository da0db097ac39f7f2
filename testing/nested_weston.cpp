/*
 * Builds weston's command line from the options and passes it to start(), together with the socket
 * name, the window size to expect and a callback that finds the window. The callback searches the
 * text of log() and reports nothing until the prefix and a number are in it.
 */
#include "testing/nested_weston.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "testing/x_connection.h"

namespace brisk::testing {
namespace {

// weston names all its windows alike, so its log tells which one is this instance's.
constexpr std::string_view kWindowLogPrefix = "window id ";

// Reads the digits after the first prefix: "window id 4194307" gives 4194307. A log that ends
// right after the prefix makes from_chars fail, so the caller gets nothing rather than 0.
std::optional<unsigned long> windowInLog(const std::string& log) {
  const auto at = log.find(kWindowLogPrefix);
  if (at == std::string::npos) return std::nullopt;
  const char* begin = log.data() + at + kWindowLogPrefix.size();
  unsigned long window = 0;
  const auto [end, error] = std::from_chars(begin, log.data() + log.size(), window);
  if (error != std::errc() || end == begin) return std::nullopt;
  return window;
}

}  // namespace

NestedWeston::NestedWeston(const std::string& xDisplay, Options options) : NestedCompositor("weston") {
  const std::string socket = "brisk-test";
  std::vector<std::string> argv{"weston",
                                "--backend=x11-backend.so",
                                "--use-pixman",
                                "--no-config",
                                "--idle-time=0",
                                "--socket=" + socket,
                                "--width=" + std::to_string(options.width),
                                "--height=" + std::to_string(options.height),
                                "--scale=" + std::to_string(options.scale),
                                "--log=" + logFile().string()};
  // Without this argument weston runs its default shell, the desktop one.
  if (options.shell == Shell::kiosk) argv.push_back("--shell=kiosk-shell.so");
  // These sizes are device pixels: 800x600 at scale 2 means a 1600x1200 window.
  start(xDisplay, {.argv = argv,
                   .socketName = socket,
                   .findWindow = [this](XConnection&) { return windowInLog(log()); },
                   .width = options.width * options.scale,
                   .height = options.height * options.scale});
}

}  // namespace brisk::testing
