#include "plugins/console.h"

#include <cstdio>
#include <string>

namespace brisk::plugins {

void print(std::string_view text) {
  // One write for text and line end keeps lines from concurrent writers apart.
  std::string line(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace brisk::plugins
