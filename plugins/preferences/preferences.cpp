/*
 * Holds the process-wide store in one slot, which setInstance fills and instance reads.
 */
#include "plugins/preferences/preferences.h"

#include "plugins/service_slot.h"

namespace brisk::plugins::preferences {
namespace {

ServiceSlot<Preferences>& slot() {
  // Built on the first call, so it exists even for a caller running during static initialisation.
  static ServiceSlot<Preferences> slot("Preferences");
  return slot;
}

}  // namespace

Preferences& Preferences::instance() {
  return slot().current();
}

void Preferences::setInstance(std::unique_ptr<Preferences> preferences) {
  slot().install(std::move(preferences));
}

}  // namespace brisk::plugins::preferences
