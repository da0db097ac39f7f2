/*
 * Keeps the current FileSelector in one function-local ServiceSlot, built on first use, so that
 * setInstance() and instance() always reach the same slot.
 */
#include "plugins/file_selection/file_selector.h"

#include "plugins/service_slot.h"

namespace brisk::plugins::file_selection {
namespace {

ServiceSlot<FileSelector>& slot() {
  static ServiceSlot<FileSelector> slot("FileSelector");
  return slot;
}

}  // namespace

FileSelector& FileSelector::instance() {
  return slot().current();
}

void FileSelector::setInstance(std::unique_ptr<FileSelector> selector) {
  slot().install(std::move(selector));
}

}  // namespace brisk::plugins::file_selection
