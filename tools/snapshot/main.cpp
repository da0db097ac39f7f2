// brisk-snapshot: renders the counter application's first frame with the headless host and writes it
// as a PNG. The README's screenshot comes from here.
//
//   brisk-snapshot OUTPUT.png [--scale RATIO]

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "host/app_entry.h"
#include "host/headless/headless_host.h"

int main(int argc, char** argv) {
  std::string output;
  double scale = 1.0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--scale" && i + 1 < argc) {
      char* end = nullptr;
      scale = std::strtod(argv[++i], &end);
      if (*end != '\0' || scale < 0.5 || scale > 4) {
        std::fprintf(stderr, "brisk-snapshot: --scale must be a number from 0.5 to 4, not '%s'\n", argv[i]);
        return 2;
      }
    } else if (output.empty() && !arg.starts_with("--")) {
      output = arg;
    } else {
      std::fprintf(stderr, "brisk-snapshot: unexpected argument '%s'\n", argv[i]);
      return 2;
    }
  }
  if (output.empty()) {
    std::fprintf(stderr, "usage: brisk-snapshot OUTPUT.png [--scale RATIO]\n");
    return 2;
  }
  try {
    brisk::HeadlessHost host({800, 600}, scale);
    app::main();
    host.pump();
    host.advance(std::chrono::seconds(1));  // let anything that animates in come to rest
    host.writePng(output);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brisk-snapshot: %s\n", error.what());
    return 1;
  }
  return 0;
}
