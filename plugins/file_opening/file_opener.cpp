/*
 * Keeps the current FileOpener in one function-local ServiceSlot, built on first use, so
 * setInstance() and instance() always reach the same slot.
 */
#include "plugins/file_opening/file_opener.h"

#include "plugins/service_slot.h"

namespace brisk::plugins::file_opening {
namespace {

ServiceSlot<FileOpener>& slot() {
  static ServiceSlot<FileOpener> slot("FileOpener");
  return slot;
}

}  // namespace

FileOpener& FileOpener::instance() {
  return slot().current();
}

void FileOpener::setInstance(std::unique_ptr<FileOpener> opener) {
  slot().install(std::move(opener));
}

}  // namespace brisk::plugins::file_opening
