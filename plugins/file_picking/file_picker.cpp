/*
 * Keeps the current FilePicker in one function-local ServiceSlot, built on first use, so
 * setInstance() and instance() always reach the same slot.
 */
#include "plugins/file_picking/file_picker.h"

#include "plugins/service_slot.h"

namespace brisk::plugins::file_picking {
namespace {

ServiceSlot<FilePicker>& slot() {
  static ServiceSlot<FilePicker> slot("FilePicker");
  return slot;
}

}  // namespace

FilePicker& FilePicker::instance() {
  return slot().current();
}

void FilePicker::setInstance(std::unique_ptr<FilePicker> picker) {
  slot().install(std::move(picker));
}

}  // namespace brisk::plugins::file_picking
