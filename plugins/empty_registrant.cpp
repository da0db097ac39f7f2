// The registrant of a program without a manifest: it registers no plug-ins and has no application id.
// Programs get it unless brisk_plugin_registrant() gave them one generated from their manifest.

#include "plugins/plugin_registrant.h"

namespace brisk::plugins {

std::string_view PluginRegistrant::applicationId() {
  return {};
}

void PluginRegistrant::register_() {}

}  // namespace brisk::plugins
