#include "bench/window/process_usage.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace brisk::bench {
namespace {

std::string procPath(pid_t pid) {
  return "/proc/" + std::to_string(pid);
}

// The value after "name:" in a /proc status file, or -1 when the file or the field is missing.
long statusField(const std::string& path, const std::string& name) {
  std::ifstream status(path);
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(name + ":")) return std::stol(line.substr(name.size() + 1));
  }
  return -1;
}

}  // namespace

double cpuTickMilliseconds() {
  return 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double cpuMilliseconds(pid_t pid) {
  std::ifstream statFile(procPath(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), {});
  // The command name in parentheses may hold spaces; the numbered fields start after its last ')'.
  const auto nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) throw std::runtime_error("process " + std::to_string(pid) + " is gone");
  std::istringstream fields(stat.substr(nameEnd + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  // Field 3 (state) comes first; utime and stime are fields 14 and 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::stol(field);
    if (number == 15) stime = std::stol(field);
  }
  return static_cast<double>(utime + stime) * cpuTickMilliseconds();
}

double cpuMicroseconds(pid_t pid) {
  double nanoseconds = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(procPath(pid) + "/task", error)) {
    std::ifstream schedstat(task.path().string() + "/schedstat");
    double running = 0;
    if (schedstat >> running) nanoseconds += running;
  }
  return nanoseconds / 1000.0;
}

long residentKilobytes(pid_t pid) {
  return statusField(procPath(pid) + "/status", "VmRSS");
}

long contextSwitches(pid_t pid) {
  long total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(procPath(pid) + "/task", error)) {
    const std::string status = task.path().string() + "/status";
    const long voluntary = statusField(status, "voluntary_ctxt_switches");
    const long involuntary = statusField(status, "nonvoluntary_ctxt_switches");
    if (voluntary >= 0 && involuntary >= 0) total += voluntary + involuntary;
  }
  return total;
}

}  // namespace brisk::bench
