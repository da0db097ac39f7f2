/*
 * Searches a process's memory map, line by line, for a piece of text.
 */
#include "testing/process_maps.h"

#include <fstream>
#include <string>

namespace brisk::testing {

bool mapsFile(pid_t pid, std::string_view part) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(part) != std::string::npos) return true;
  }
  // An unopened file ends here too: getline fails at once.
  return false;
}

}  // namespace brisk::testing
